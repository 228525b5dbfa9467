# The C runtime and C++ library a Windows build links, which decide the hosts its DLL serves:
# QUILLET_WINDOWS_RUNTIME is ucrt or msvcrt (as the target headers are made), and
# QUILLET_WINDOWS_FLAVOUR names the pair, as the ZIP package's name shows it.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <cstdio>
#ifndef _UCRT
#error legacy msvcrt
#endif
int main() { return 0; }" QUILLET_TARGET_IS_UCRT)
check_cxx_source_compiles("#include <cstddef>
#ifndef _LIBCPP_VERSION
#error not libc++
#endif
int main() { return 0; }" QUILLET_TARGET_HAS_LIBCXX)

if(QUILLET_TARGET_IS_UCRT)
    set(QUILLET_WINDOWS_RUNTIME ucrt)
else()
    set(QUILLET_WINDOWS_RUNTIME msvcrt)
endif()
if(QUILLET_TARGET_HAS_LIBCXX)
    set(QUILLET_WINDOWS_FLAVOUR ${QUILLET_WINDOWS_RUNTIME}-libcxx)
else()
    set(QUILLET_WINDOWS_FLAVOUR ${QUILLET_WINDOWS_RUNTIME}-libstdcxx)
endif()
