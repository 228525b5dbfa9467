# The unwinder of the windows-ucrt DLL, built here from the sources that zig bundles.
#
# zig 0.14 builds the unwinder it links into every C++ binary with a macro that its bundled
# sources no longer read, so each _Unwind_*, unw_* and _GCC_specific_handler function comes
# out dllexport-ed and leaves through the export table of any DLL that links it: a host would
# then bind its own exceptions to our copy, or meet it twice in a static link. Built here with
# the macro that those sources do read, the functions stay inside the DLL. These objects
# precede zig's libraries on the link line, so zig's copy of the unwinder supplies nothing.
#   quillet_zig_unwinder(<target>): links the unwinder's objects into the target.

set(quillet_zig_unwind_dir ${QUILLET_ZIG_LIB_DIR}/libunwind)
if(NOT EXISTS ${quillet_zig_unwind_dir}/src/Unwind-seh.cpp)
    message(FATAL_ERROR "zig's unwinder sources are missing from ${quillet_zig_unwind_dir}")
endif()
enable_language(C)
enable_language(ASM)

add_library(quillet_zig_unwinder OBJECT
    ${quillet_zig_unwind_dir}/src/libunwind.cpp
    ${quillet_zig_unwind_dir}/src/Unwind-seh.cpp
    ${quillet_zig_unwind_dir}/src/UnwindLevel1.c
    ${quillet_zig_unwind_dir}/src/UnwindLevel1-gcc-ext.c
    ${quillet_zig_unwind_dir}/src/gcc_personality_v0.c
    ${quillet_zig_unwind_dir}/src/UnwindRegistersSave.S
    ${quillet_zig_unwind_dir}/src/UnwindRegistersRestore.S)
target_include_directories(quillet_zig_unwinder PRIVATE ${quillet_zig_unwind_dir}/include)
# The definitions and flags with which zig builds it, but for the visibility macro.
target_compile_definitions(quillet_zig_unwinder PRIVATE _LIBUNWIND_HIDE_SYMBOLS
                                                        _LIBUNWIND_IS_NATIVE_ONLY)
target_compile_options(quillet_zig_unwinder PRIVATE
    -fno-exceptions -fno-rtti -funwind-tables -fvisibility=hidden
    -Wno-bitwise-conditional-parentheses -Wno-visibility -Wno-incompatible-pointer-types
    -Wno-dll-attribute-on-redeclaration)
set_target_properties(quillet_zig_unwinder PROPERTIES CXX_STANDARD 17 C_STANDARD 17)

function(quillet_zig_unwinder target)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:quillet_zig_unwinder>)
endfunction()
