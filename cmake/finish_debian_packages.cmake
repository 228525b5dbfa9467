# Run by CPack after it made the .deb set (CPACK_POST_BUILD_SCRIPTS, given CPACK_PACKAGE_FILES):
# what CPack cannot say itself. The runtime package has its ldconfig trigger in place of
# maintainer scripts that call ldconfig, and the runtime and development packages are
# Multi-Arch: same, and each package's own first line of description (CPack puts the
# project's summary before it) is its synopsis. Each -dbgsym package gets its md5sums with paths inside the package and
# its documentation folder as a link to that of the package it serves, as Debian's have them.
# CPack writes the checksum files after this step.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
find_program(DPKG_DEB dpkg-deb REQUIRED)

function(quillet_control_field control name out)
    string(REGEX MATCH "(^|\n)${name}: ([^\n]*)" found "${control}")
    set(${out} "${CMAKE_MATCH_2}" PARENT_SCOPE)
endfunction()

function(quillet_finish_runtime root)
    file(REMOVE ${root}/DEBIAN/postinst ${root}/DEBIAN/postrm)
    file(WRITE ${root}/DEBIAN/triggers "activate-noawait ldconfig\n")
endfunction()

function(quillet_finish_debug root package)
    file(GLOB_RECURSE files RELATIVE ${root} ${root}/usr/*)
    set(sums "")
    foreach(file IN LISTS files)
        file(MD5 ${root}/${file} sum)
        string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE ${root}/DEBIAN/md5sums "${sums}")
    string(REGEX REPLACE "-dbgsym$" "" served "${package}")
    file(MAKE_DIRECTORY ${root}/usr/share/doc)
    file(CREATE_LINK ${served} ${root}/usr/share/doc/${package} SYMBOLIC)
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.d?deb$")
        continue()
    endif()
    get_filename_component(name ${deb} NAME)
    set(root ${CPACK_TOPLEVEL_DIRECTORY}/finish/${name})
    file(REMOVE_RECURSE ${root})
    file(MAKE_DIRECTORY ${CPACK_TOPLEVEL_DIRECTORY}/finish)
    execute_process(COMMAND ${DPKG_DEB} --raw-extract ${deb} ${root} COMMAND_ERROR_IS_FATAL ANY)
    file(READ ${root}/DEBIAN/control control)
    string(STRIP "${control}" control)
    string(APPEND control "\n")
    quillet_control_field("${control}" Package package)
    quillet_control_field("${control}" Section section)
    if(section STREQUAL "debug")
        quillet_finish_debug(${root} ${package})
    else()
        if(section STREQUAL "libs")
            quillet_finish_runtime(${root})
        endif()
        if(section MATCHES "^lib")
            string(APPEND control "Multi-Arch: same\n")
        endif()
        string(REGEX REPLACE "(^|\n)Description: [^\n]*\n ([^\n]*)" "\\1Description: \\2"
               control "${control}")
        file(WRITE ${root}/DEBIAN/control "${control}")
    endif()
    execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${root} ${deb}
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endforeach()
