# Usage: cmake -DOBJCOPY=objcopy -DSTRIP=--strip-debug|--strip-all -DBINARY=file
#        -P split_debug_info.cmake
# Moves the debug information of BINARY into BINARY.debug and leaves a debug link to it.
get_filename_component(directory ${BINARY} DIRECTORY)
get_filename_component(name ${BINARY} NAME)
# Run in the binary's folder, so that the link names the file without a path.
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${name} ${name}.debug
                WORKING_DIRECTORY ${directory} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${OBJCOPY} ${STRIP} --add-gnu-debuglink=${name}.debug ${name}
                WORKING_DIRECTORY ${directory} COMMAND_ERROR_IS_FATAL ANY)
