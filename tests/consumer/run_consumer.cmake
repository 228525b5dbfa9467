# Configures, builds and tests one consumer project in a fresh directory; with INSTALLED, also
# installs it and runs those of its programs from the install prefix.
#   cmake -DSOURCE=<dir> -DBINARY=<dir> -DSETTINGS=<cache file> -DGENERATOR=<name>
#         -DCONFIG=<config> [-DARGS=<list>] [-DINSTALLED=<program list>] -P run_consumer.cmake

foreach(required SOURCE BINARY SETTINGS GENERATOR CONFIG)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "run_consumer.cmake: ${required} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -C ${SETTINGS} ${ARGS}
                COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --config ${CONFIG} --parallel 8
                COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY} -C ${CONFIG}
                        --output-on-failure --no-tests=error
                COMMAND_ERROR_IS_FATAL ANY)

if(INSTALLED)
    set(prefix ${BINARY}/installed)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY} --prefix ${prefix}
                            --config ${CONFIG}
                    COMMAND_ERROR_IS_FATAL ANY)
    foreach(program IN LISTS INSTALLED)
        message(STATUS "running the installed ${program}")
        execute_process(COMMAND ${prefix}/bin/${program} COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
endif()
