# quillet_debian_changelog(<package> <folder>): writes folder/changelog.Debian.gz, the
# changelog of one Debian package of this version, compressed as Debian asks (gzip -9n). Its
# date honours SOURCE_DATE_EPOCH, so that a package built again is the same.
set(QUILLET_DEBIAN_REVISION 1 CACHE STRING "The Debian revision of the packages (VERSION-N)")
set(QUILLET_PACKAGE_CONTACT "Quillet developers <developers@quillet.invalid>"
    CACHE STRING "The packages' maintainer, as Name <address>")
find_program(QUILLET_GZIP gzip)

function(quillet_debian_changelog package folder)
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    file(MAKE_DIRECTORY ${folder})
    file(WRITE ${folder}/changelog.Debian
"quillet-utility (${PROJECT_VERSION}-${QUILLET_DEBIAN_REVISION}) unstable; urgency=medium

  * Quillet.Utility ${PROJECT_VERSION}, built from its sources with CMake and CPack; what
    the version brings is in the CHANGELOG.md of those sources.

 -- ${QUILLET_PACKAGE_CONTACT}  ${date}
")
    if(QUILLET_GZIP)
        execute_process(COMMAND ${QUILLET_GZIP} -9nf ${folder}/changelog.Debian
                        COMMAND_ERROR_IS_FATAL ANY)
    else()
        file(ARCHIVE_CREATE OUTPUT ${folder}/changelog.Debian.gz PATHS ${folder}/changelog.Debian
             FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
    endif()
endfunction()
