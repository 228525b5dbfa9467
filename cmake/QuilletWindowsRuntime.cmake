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

# The same pair in words, as the version resources and the CMake package name it, and the
# macro by which a consumer's compiler shows that its C++ library is the DLL's.
if(QUILLET_TARGET_IS_UCRT)
    set(QUILLET_WINDOWS_C_RUNTIME_NAME "UCRT")
else()
    set(QUILLET_WINDOWS_C_RUNTIME_NAME "msvcrt")
endif()
if(QUILLET_TARGET_HAS_LIBCXX)
    set(QUILLET_WINDOWS_CXX_LIBRARY_NAME "libc++")
    set(QUILLET_WINDOWS_CXX_LIBRARY_MACRO "_LIBCPP_VERSION")
else()
    set(QUILLET_WINDOWS_CXX_LIBRARY_NAME "libstdc++")
    set(QUILLET_WINDOWS_CXX_LIBRARY_MACRO "__GLIBCXX__")
endif()

# quillet_version_resource(<target> <VFT_DLL|VFT_APP> <description> <internal name>): gives
# the binary a version resource with the project version and, in FileDescription and Comments,
# the C runtime and C++ library it was built with. The script is compiled apart, so that the
# C++ warning flags never reach windres.
function(quillet_version_resource target type description internal_name)
    enable_language(RC)
    foreach(part PATCH TWEAK)
        set(QUILLET_RC_${part} ${PROJECT_VERSION_${part}})
        if(QUILLET_RC_${part} STREQUAL "")
            set(QUILLET_RC_${part} 0)
        endif()
    endforeach()
    set(QUILLET_RC_VERSION
        "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${QUILLET_RC_PATCH}.${QUILLET_RC_TWEAK}")
    set(QUILLET_RC_FILE_TYPE ${type})
    set(QUILLET_RC_INTERNAL_NAME "${internal_name}")
    get_target_property(file_name ${target} OUTPUT_NAME)
    if(NOT file_name)
        set(file_name ${target})
    endif()
    if(type STREQUAL "VFT_DLL")
        set(QUILLET_RC_ORIGINAL_FILENAME "${file_name}.dll")
    else()
        set(QUILLET_RC_ORIGINAL_FILENAME "${file_name}.exe")
    endif()
    set(crt "${QUILLET_WINDOWS_C_RUNTIME_NAME}")
    set(cxx "${QUILLET_WINDOWS_CXX_LIBRARY_NAME}")
    set(QUILLET_RC_DESCRIPTION "${description} (${crt}, ${cxx})")
    set(QUILLET_RC_COMMENTS "Flavour ${QUILLET_WINDOWS_FLAVOUR}: C runtime ${crt}, C++ library ${cxx} (linked in). The C interface serves every host; the C++ interface serves MinGW compilers with ${cxx} only.")
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${script} @ONLY)
    add_library(${target}_version_resource OBJECT ${script})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_version_resource>)
endfunction()
