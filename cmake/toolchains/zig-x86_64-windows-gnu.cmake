# Cross build of the 64-bit Windows DLL on the universal C runtime: zig's clang for the target
# x86_64-windows-gnu (mingw-w64 headers on the UCRT, lld, libc++ linked into each binary).
# The tests run under Wine through the emulator wrapper, as in the MinGW-GCC build.
include(${CMAKE_CURRENT_LIST_DIR}/../zig/QuilletZig.cmake)
quillet_zig_wrappers(quillet_zig_bin)
# The library builds zig's unwinder itself (cmake/zig/QuilletZigUnwinder.cmake).
quillet_zig_lib_dir(QUILLET_ZIG_LIB_DIR)
set(CMAKE_C_COMPILER ${quillet_zig_bin}/cc)
set(CMAKE_CXX_COMPILER ${quillet_zig_bin}/c++)
set(CMAKE_AR ${quillet_zig_bin}/ar CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${quillet_zig_bin}/ranlib CACHE FILEPATH "Archive indexer")
set(CMAKE_RC_COMPILER ${quillet_zig_bin}/windres)

# zig warns of __DATE__ and __TIME__ for reproducible builds; the build line carries the date.
set(CMAKE_C_FLAGS_INIT "-Wno-date-time")
set(CMAKE_CXX_FLAGS_INIT "-Wno-date-time")

# The linker writes each binary's CodeView debug information into NAME.pdb beside it.
set(QUILLET_LINKER_WRITES_PDB ON)

# zig brings its own target headers and libraries: nothing of the host is searched.
set(QUILLET_TARGET_ROOT ${quillet_zig_bin}/..)
include(${CMAKE_CURRENT_LIST_DIR}/windows-target.cmake)
