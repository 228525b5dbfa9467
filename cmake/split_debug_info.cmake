# Usage: cmake -DOBJCOPY=objcopy -DSTRIP=--strip-debug|--strip-all -DSOURCE=file -DBINARY=file
#        -P split_debug_info.cmake
# Writes the debug information of SOURCE (the binary as linked) into BINARY.debug, strips
# BINARY (its installed copy) and leaves in it a debug link to that file.
get_filename_component(directory ${BINARY} DIRECTORY)
get_filename_component(name ${BINARY} NAME)
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${SOURCE} ${BINARY}.debug
                COMMAND_ERROR_IS_FATAL ANY)
# Run in the binary's folder, so that the link names the file without a path.
execute_process(COMMAND ${OBJCOPY} ${STRIP} --add-gnu-debuglink=${name}.debug ${name}
                WORKING_DIRECTORY ${directory} COMMAND_ERROR_IS_FATAL ANY)
