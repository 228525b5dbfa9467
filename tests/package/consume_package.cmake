# Usage: cmake -DPACKAGES=<folder> -DPATTERN=<glob> -DWORK=<folder> -DCONSUMER=<project>
#        -DVERSION=<x.y.z.w> -DGENERATOR=<name> [-DCXX=<compiler> -DCXX_FLAGS=<flags>
#        -DLINK_FLAGS=<flags>]
#        [-DTOOLCHAIN=<file> -DEMULATOR=<command, words parted by |>] -P consume_package.cmake
# Unpacks the package into a fresh folder, runs its tool from there, then builds and tests the
# CMake consumer against that folder alone.
include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)
if(PATTERN STREQUAL "*.deb")
    # The set: runtime, development files and tool (the -dbgsym packages are .ddeb).
    file(GLOB package ${PACKAGES}/*.deb)
    quillet_only_match("${PACKAGES}/libquillet-utility[0-9]*_*.deb" runtime)
else()
    quillet_only_match("${PACKAGES}/${PATTERN}" package)
endif()
quillet_unpack("${package}" ${WORK}/unpacked prefix)

# The runtime package's dependencies are read from its library, so they name at least the C
# and C++ runtimes.
if(runtime)
    execute_process(COMMAND dpkg-deb -f ${runtime} Depends OUTPUT_VARIABLE depends
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT depends MATCHES "libc6" OR NOT depends MATCHES "libstdc\\+\\+")
        message(FATAL_ERROR "The runtime package depends on: ${depends}")
    endif()
endif()

# The tool finds its library from where it lies: no search path is given.
if(TOOLCHAIN)
    set(tool ${EMULATOR} ${prefix}/bin/quillet.exe)
else()
    set(tool ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${prefix}/bin/quillet)
endif()
execute_process(COMMAND ${tool} --version OUTPUT_VARIABLE said COMMAND_ERROR_IS_FATAL ANY)
if(NOT said MATCHES "^quillet ${VERSION}")
    message(FATAL_ERROR "The unpacked tool said: ${said}")
endif()

set(args -DCMAKE_BUILD_TYPE=Release -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
         -DQUILLET_EXPECTED_PREFIX=${prefix} -DQUILLET_EXPECTED_VERSION=${VERSION})
if(TOOLCHAIN)
    # A cross build finds packages only under its root path: the package is named directly.
    list(APPEND args -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DQuillet_DIR=${prefix}/lib/cmake/Quillet)
else()
    # With this build's compiler and flags: a sanitizer's library needs its runtime.
    list(APPEND args -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX}
                     "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER} -B ${WORK}/build -G ${GENERATOR} ${args}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build COMMAND_ERROR_IS_FATAL ANY)
if(TOOLCHAIN)
    # Wine looks for a program's DLLs beside it.
    file(GLOB dlls ${prefix}/bin/*.dll)
    file(COPY ${dlls} DESTINATION ${WORK}/build/bin)
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${WORK}/build --output-on-failure
                        --no-tests=error
                COMMAND_ERROR_IS_FATAL ANY)
