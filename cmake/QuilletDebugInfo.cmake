# The library and the tool are built with debug information, which the install moves into a
# file of its own beside each binary (NAME.debug, named in the binary's debug link), so that
# the installed binaries stay small and a crash or a dump can still be read with it.
option(QUILLET_SEPARATE_DEBUG_INFO "Install the debug information apart from the binaries"
       ${PROJECT_IS_TOP_LEVEL})

if(QUILLET_SEPARATE_DEBUG_INFO AND NOT MSVC)
    # A Windows binary needs an objcopy that reads PE files: the MinGW one (llvm-objcopy 14
    # refuses GCC's weak symbols and loses the long names of lld's debug sections); the
    # host's own objcopy may read only ELF.
    if(WIN32)
        find_program(QUILLET_OBJCOPY NAMES x86_64-w64-mingw32-objcopy)
    else()
        set(QUILLET_OBJCOPY ${CMAKE_OBJCOPY})
    endif()
    if(NOT QUILLET_OBJCOPY)
        message(WARNING "No objcopy found: the installed binaries keep their debug information")
        set(QUILLET_SEPARATE_DEBUG_INFO OFF)
    endif()
endif()

# quillet_debug_info(<target> <install destination>): call after the target's install rule.
function(quillet_debug_info target destination)
    if(NOT QUILLET_SEPARATE_DEBUG_INFO OR MSVC)
        return()
    endif()
    # At the link too: zig's linker leaves the debug information out of a link without -g.
    target_compile_options(${target} PRIVATE -g)
    target_link_options(${target} PRIVATE -g)
    if(QUILLET_LINKER_WRITES_PDB)
        install(FILES "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb"
                DESTINATION ${destination})
        return()
    endif()
    # A PE file's symbol table serves no debugger that reads the .debug file; an ELF one
    # keeps it for backtraces.
    if(WIN32)
        set(strip --strip-all)
    else()
        set(strip --strip-debug)
    endif()
    # Split from the build tree's file, which keeps its debug information whatever the install
    # did to the copy: `cmake --install --strip` strips the copy before this step runs.
    set(binary "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${destination}/$<TARGET_FILE_NAME:${target}>")
    install(CODE "execute_process(COMMAND \${CMAKE_COMMAND} -DOBJCOPY=${QUILLET_OBJCOPY}
        -DSTRIP=${strip} \"-DSOURCE=$<TARGET_FILE:${target}>\" \"-DBINARY=${binary}\"
        -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/split_debug_info.cmake
        COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"${binary}.debug\")" COMPONENT debug)
endfunction()
