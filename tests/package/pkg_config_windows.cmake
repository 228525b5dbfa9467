# Usage: cmake -DPACKAGES=<folder> -DWORK=<folder> -DVERSION=<x.y.z.w> -DPKG_CONFIG=<exe>
#        -DCOMPILER=<compiler> -DSOURCE=<file> [-DFLAGS=<flags, parted by |>] [-DINI=ON]
#        -DEMULATOR=<command, words parted by |> -P pkg_config_windows.cmake
# Builds a host against the unpacked ZIP with what pkg-config gives for it, once linked as is
# and once with -static (the C and C++ runtimes linked in: the link must still find the DLL's
# GNU import library, never the MSVC one), and runs each beside the package's DLL (and, with
# INI, beside a Quillet.ini that switches the diagnostic log on).
include(${CMAKE_CURRENT_LIST_DIR}/unpack.cmake)
quillet_only_match("${PACKAGES}/*.zip" package)
file(REMOVE_RECURSE ${WORK})
quillet_unpack(${package} ${WORK}/unpacked prefix)
string(REPLACE "|" ";" FLAGS "${FLAGS}")

# Only the unpacked package may answer.
set(ENV{PKG_CONFIG_LIBDIR} ${prefix}/lib/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs quillet-utility
                OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "pkg-config --cflags --libs quillet-utility: ${pc_flags}")
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")

file(COPY ${prefix}/bin/Quillet.Utility64.dll DESTINATION ${WORK})
# Linked as is, a MinGW g++ program needs its compiler's runtime DLLs beside it too.
foreach(runtime IN ITEMS libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${COMPILER} -print-file-name=${runtime} OUTPUT_VARIABLE found
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(NOT failed AND IS_ABSOLUTE "${found}" AND EXISTS "${found}")
        file(COPY ${found} DESTINATION ${WORK})
    endif()
endforeach()
if(INI)
    file(WRITE ${WORK}/Quillet.ini "[Quillet]\nEnableLogLog=1\n")
endif()
get_filename_component(name ${SOURCE} NAME_WE)
foreach(form IN ITEMS shared static)
    set(program ${WORK}/${name}_${form}.exe)
    set(link_form "")
    if(form STREQUAL "static")
        set(link_form -static)
    endif()
    execute_process(COMMAND ${COMPILER} ${FLAGS} "-DQUILLET_EXPECTED_VERSION=\"${VERSION}\""
                            ${SOURCE} -o ${program} ${pc_flags} ${link_form}
                    COMMAND_ECHO STDOUT COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${EMULATOR} ${program}
                    WORKING_DIRECTORY ${WORK} RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${name} (${form}) failed: ${code}")
    endif()
endforeach()
