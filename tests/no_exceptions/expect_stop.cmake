# Usage: cmake -DPROGRAM=<exe> [-DEMULATOR=<command, words parted by |>] -P expect_stop.cmake
# Runs the program with "too-long" and passes when it stops after announcing the refusal, on
# the library's std::length_error, without printing that the refusal came back.
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} too-long RESULT_VARIABLE result
                OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "exit: ${result}\n${output}${errors}")
if(result STREQUAL "0" OR NOT output MATCHES "refusing a text" OR output MATCHES "FAIL"
   OR NOT errors MATCHES "length_error")
    message(FATAL_ERROR "The program did not stop at the refused text")
endif()
