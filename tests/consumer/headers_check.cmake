# Compiles a file that includes every public header with each C++ compiler as C++17 and as
# C++20 (and as C++17 without exceptions), and the C header with each C compiler as C99,
# warnings as errors.
#   cmake -DCOMPILERS=<list> -DC_COMPILERS=<list> -DINCLUDES=<list> -DBINARY=<dir>
#         -P headers_check.cmake

file(MAKE_DIRECTORY ${BINARY})
file(WRITE ${BINARY}/all_headers.cpp "#include <quillet/utility.h>\n#include <quillet/quillet.h>\n")
file(WRITE ${BINARY}/c_header.c "#include <quillet/quillet.h>\n")
set(include_flags "")
foreach(directory IN LISTS INCLUDES)
    list(APPEND include_flags -I${directory})
endforeach()

# Beyond the common set, each compiler's warnings that a user's build is likely to switch on
# for headers that it does not take for system headers.
function(compile compiler language standard source)
    message(STATUS "${compiler} -std=${standard} ${ARGN}")
    execute_process(COMMAND ${compiler} --version OUTPUT_VARIABLE version ERROR_QUIET)
    set(extra "")
    if(version MATCHES "clang")
        set(extra -Wreserved-identifier -Wno-unknown-warning-option)
    elseif(language STREQUAL "c++")
        set(extra -Wuseless-cast)
    endif()
    execute_process(COMMAND ${compiler} -x ${language} -std=${standard} -Wall -Wextra -Wpedantic
                            -Wconversion ${extra} -Werror -fsyntax-only ${ARGN} ${include_flags} ${source}
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()

foreach(compiler IN LISTS COMPILERS)
    if(compiler AND NOT compiler MATCHES "NOTFOUND$")
        compile(${compiler} c++ c++17 ${BINARY}/all_headers.cpp)
        compile(${compiler} c++ c++20 ${BINARY}/all_headers.cpp)
        compile(${compiler} c++ c++17 ${BINARY}/all_headers.cpp -fno-exceptions)
    endif()
endforeach()
foreach(compiler IN LISTS C_COMPILERS)
    if(compiler AND NOT compiler MATCHES "NOTFOUND$")
        compile(${compiler} c c99 ${BINARY}/c_header.c)
    endif()
endforeach()
