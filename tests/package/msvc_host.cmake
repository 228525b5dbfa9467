# Usage: cmake -DPACKAGES=<folder> -DWORK=<folder> -DSOURCE=msvc_host.c -DCLANG=clang
#        -DLLD_LINK=lld-link -DEMULATOR=<command, words parted by |> -DVERSION=<x.y.z.w> -P msvc_host.cmake
# Builds the MSVC-style host against the unpacked ZIP alone and runs it beside the package's DLL.
include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)
quillet_only_match("${PACKAGES}/*.zip" package)
quillet_unpack(${package} ${WORK}/unpacked prefix)

execute_process(COMMAND ${CLANG} --target=x86_64-pc-windows-msvc -ffreestanding -O1
                        -Wall -Werror "-DQUILLET_EXPECTED_VERSION=\"${VERSION}\""
                        -I ${prefix}/include -c ${SOURCE} -o ${WORK}/host.obj
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${LLD_LINK} /nologo /nodefaultlib /entry:host_main /subsystem:console
                        /out:${WORK}/host.exe ${WORK}/host.obj
                        ${prefix}/lib/msvc/Quillet.Utility64.lib
                COMMAND_ERROR_IS_FATAL ANY)
file(COPY ${prefix}/bin/Quillet.Utility64.dll DESTINATION ${WORK})
execute_process(COMMAND ${EMULATOR} ${WORK}/host.exe RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "The MSVC-style host failed its check ${code}")
endif()
