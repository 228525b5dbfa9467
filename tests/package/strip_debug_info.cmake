# Usage: cmake -DBUILD_TREE=<dir> -DPREFIX=<fresh dir> -DLIBDIR=<rel> -DLIBRARY=<file name>
#        -DOBJDUMP=<objdump>
#        [-DGDB=<gdb>] -P strip_debug_info.cmake
# `cmake --install --strip` into a fresh prefix: the library comes out stripped, and its
# .debug file still holds the debug information, which gdb reads through the debug link.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${PREFIX} --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(library ${PREFIX}/${LIBDIR}/${LIBRARY})
if(NOT EXISTS ${library}.debug)
    message(FATAL_ERROR "No debug file beside ${library}")
endif()

function(sections file out)
    execute_process(COMMAND ${OBJDUMP} -h ${file} OUTPUT_VARIABLE text
                    COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()
sections(${library} installed)
sections(${library}.debug debug)
if(installed MATCHES "\\.debug_info" OR NOT installed MATCHES "\\.gnu_debuglink")
    message(FATAL_ERROR "The installed library is not stripped with a debug link:\n${installed}")
endif()
if(NOT debug MATCHES "\\.debug_info" OR NOT debug MATCHES "\\.debug_line")
    message(FATAL_ERROR "${library}.debug holds no debug information:\n${debug}")
endif()

# gdb finds the file through the link and names the source line of a function of the library.
if(GDB)
    execute_process(COMMAND ${GDB} -nx -batch -ex "info line quillet_layout_format" ${library}
                    OUTPUT_VARIABLE said ERROR_VARIABLE errors COMMAND_ERROR_IS_FATAL ANY)
    if(NOT said MATCHES "Line [0-9]+ of \"[^\"]*layout\\.cpp\"")
        message(FATAL_ERROR "gdb read no line of quillet_layout_format:\n${said}${errors}")
    endif()
endif()
