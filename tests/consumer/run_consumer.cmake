# Configures, builds and tests one consumer project in a fresh directory.
#   cmake -DSOURCE=<dir> -DBINARY=<dir> -DSETTINGS=<cache file> -DGENERATOR=<name>
#         -DCONFIG=<config> [-DARGS=<list>] -P run_consumer.cmake

foreach(required SOURCE BINARY SETTINGS GENERATOR CONFIG)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "run_consumer.cmake: ${required} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE ${BINARY})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -G ${GENERATOR}
                        -C ${SETTINGS} ${ARGS}
                COMMAND_ERROR_IS_FATAL ANY)

cmake_host_system_information(RESULT jobs QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --config ${CONFIG} --parallel ${jobs}
                COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${BINARY} -C ${CONFIG}
                        --output-on-failure --no-tests=error
                COMMAND_ERROR_IS_FATAL ANY)
