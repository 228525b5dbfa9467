# Usage: cmake -DPACKAGES=<folder> -DWORK=<folder> -DCONSUMER=<project> -DVERSION=<x.y.z.w>
#        -DGENERATOR=<name> -DTOOLCHAIN=<file> -P refused_consumer.cmake
# Configures a C++ consumer of the unpacked ZIP with a toolchain that cannot use the DLL's C++
# interface: the configure must fail, saying why in the package's own sentence.
include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)
quillet_only_match("${PACKAGES}/*.zip" package)
quillet_unpack(${package} ${WORK}/unpacked prefix)
file(REMOVE_RECURSE ${WORK}/build)
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/build -G ${GENERATOR}
                        -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}
                        -DQuillet_DIR=${prefix}/lib/cmake/Quillet
                        -DQUILLET_EXPECTED_VERSION=${VERSION}
                RESULT_VARIABLE failed OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "${output}${errors}")
if(NOT failed)
    message(FATAL_ERROR "The consumer was not refused")
endif()
string(REGEX REPLACE "[ \n]+" " " said "${errors}")
if(NOT said MATCHES "offers its C\\+\\+ interface to MinGW compilers with")
    message(FATAL_ERROR "The consumer failed, but not with the package's refusal")
endif()
