# Runs the tool once and checks its exit code, stdout and stderr.
#   TOOL        the program (with EMULATOR in front when cross-compiled)
#   ARGS_FILE   a file with one argument per line (arguments may hold blanks and braces)
#   EXIT_CODE   the expected exit code
#   STDOUT      a regular expression stdout must match; "EMPTY" for no output at all
#   STDERR      a regular expression stderr must match; "EMPTY" for no output at all
#   STDOUT_FILE optional: stdout goes to this file (such as /dev/full) instead
file(STRINGS ${ARGS_FILE} arguments ENCODING UTF-8)
set(command ${TOOL})
if(EMULATOR)
    set(command ${EMULATOR} ${TOOL})
endif()
if(STDOUT_FILE)
    execute_process(COMMAND ${command} ${arguments}
                    RESULT_VARIABLE code OUTPUT_FILE ${STDOUT_FILE} ERROR_VARIABLE err)
    set(out "")
else()
    execute_process(COMMAND ${command} ${arguments}
                    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
endif()
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

function(expect_text name text expected)
    if(expected STREQUAL "EMPTY")
        if(NOT text STREQUAL "")
            message(FATAL_ERROR "${name} should be empty, got:\n${text}")
        endif()
    elseif(NOT text MATCHES "${expected}")
        message(FATAL_ERROR "${name} does not match '${expected}':\n${text}")
    endif()
endfunction()

if(NOT code EQUAL EXIT_CODE)
    message(FATAL_ERROR "exit code ${code}, expected ${EXIT_CODE}\nstdout:\n${out}\nstderr:\n${err}")
endif()
expect_text(stdout "${out}" "${STDOUT}")
expect_text(stderr "${err}" "${STDERR}")
