# Asks pkg-config for the installed library's flags, then compiles the layout check with
# exactly those flags as C++17 and as C++20, and runs each beside a Quillet.ini.
#   cmake -DPKG_CONFIG=<exe> -DPREFIX=<dir> -DLIBDIR=<rel> -DLIBRARY=<name> -DVERSION=<v>
#         -DSTATIC=<ON|OFF> -DCXX=<compiler> -DCXX_FLAGS=<flags> -DLINK_FLAGS=<flags>
#         -DSOURCE=<cpp> -DBINARY=<dir> -P pkg_config_check.cmake

# Only the installed prefix may answer, not a system copy.
set(ENV{PKG_CONFIG_LIBDIR} ${PREFIX}/${LIBDIR}/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

function(query_pkg_config out)
    execute_process(COMMAND ${PKG_CONFIG} ${ARGN} quillet-utility
                    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

query_pkg_config(modversion --modversion)
if(NOT modversion STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config gives version '${modversion}', expected '${VERSION}'")
endif()

# A static library needs its private links as well.
if(STATIC)
    query_pkg_config(flags --static --cflags --libs)
else()
    query_pkg_config(flags --cflags --libs)
endif()
message(STATUS "pkg-config --cflags --libs quillet-utility: ${flags}")
separate_arguments(flags UNIX_COMMAND "${flags}")

set(found_include OFF)
set(found_library OFF)
file(REAL_PATH ${PREFIX}/include expected_include)
foreach(flag IN LISTS flags)
    if(flag MATCHES "^-I(.+)$")
        file(REAL_PATH ${CMAKE_MATCH_1} include)
        if(include STREQUAL expected_include)
            set(found_include ON)
        endif()
    elseif(flag STREQUAL "-l${LIBRARY}")
        set(found_library ON)
    endif()
endforeach()
if(NOT found_include OR NOT found_library)
    message(FATAL_ERROR "pkg-config flags lack -I${expected_include} or -l${LIBRARY}")
endif()

separate_arguments(cxx_flags UNIX_COMMAND "${CXX_FLAGS}")
separate_arguments(link_flags UNIX_COMMAND "${LINK_FLAGS}")
file(REMOVE_RECURSE ${BINARY})
file(MAKE_DIRECTORY ${BINARY})
file(WRITE ${BINARY}/Quillet.ini "[Quillet]\nEnableLogLog=1\n")
foreach(standard IN ITEMS 17 20)
    set(program ${BINARY}/layout_check_cxx${standard})
    execute_process(COMMAND ${CXX} -std=c++${standard} ${cxx_flags}
                            "-DQUILLET_EXPECTED_VERSION=\"${VERSION}\"" ${SOURCE} -o ${program}
                            ${flags} ${link_flags} -Wl,-rpath,${PREFIX}/${LIBDIR}
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
