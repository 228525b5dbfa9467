# Usage: cmake -DTOOL=<quillet> -DGZIP=<gzip> -DFOLDER=<dir> -P write_tool_pages.cmake
# Has the tool write its manual page (FOLDER/quillet.1.gz, compressed as Debian wants it) and
# its bash completion (FOLDER/quillet.bash).
execute_process(COMMAND ${TOOL} --man-page OUTPUT_FILE ${FOLDER}/quillet.1
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${GZIP} -9nf ${FOLDER}/quillet.1 COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${TOOL} --bash-completion OUTPUT_FILE ${FOLDER}/quillet.bash
                COMMAND_ERROR_IS_FATAL ANY)
