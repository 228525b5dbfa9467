# Configures and builds the library alone (no tests, tool or examples) with the given cache
# settings, and installs it into an empty prefix.
#   cmake -DSOURCE=<dir> -DBINARY=<dir> -DPREFIX=<dir> -DSETTINGS=<cache file>
#         -DGENERATOR=<name> -DCONFIG=<config> [-DARGS=<list>] -P build_and_install.cmake

file(REMOVE_RECURSE ${BINARY} ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -C ${SETTINGS} -DQUILLET_BUILD_TESTS=OFF -DQUILLET_BUILD_TOOLS=OFF
                        -DQUILLET_BUILD_EXAMPLES=OFF ${ARGS}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --config ${CONFIG} --parallel 8
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY} --prefix ${PREFIX}
                        --config ${CONFIG}
                COMMAND_ERROR_IS_FATAL ANY)
