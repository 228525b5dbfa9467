# Cross build of the 64-bit Windows DLL with MinGW-w64 (posix threading model); the tests run
# under Wine through the emulator wrapper, so ctest works as it does natively.
set(QUILLET_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLET_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLET_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLET_MINGW_PREFIX}-windres)

set(QUILLET_TARGET_ROOT /usr/${QUILLET_MINGW_PREFIX})
include(${CMAKE_CURRENT_LIST_DIR}/windows-target.cmake)

# Programs (tests, tools, hosts) carry the MinGW runtime inside, so Wine needs no DLL search
# path for them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
