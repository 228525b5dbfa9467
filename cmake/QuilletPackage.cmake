# Packages of the installed tree: a .tar.gz and a .deb on Linux, a .zip on Windows named by
# the C runtime and C++ library of its flavour. Only a top-level build makes them.
if(NOT PROJECT_IS_TOP_LEVEL OR NOT QUILLET_INSTALL)
    return()
endif()

set(CPACK_PACKAGE_NAME quillet-utility)
set(CPACK_PACKAGE_VENDOR "Quillet")
set(CPACK_PACKAGE_CONTACT "Quillet developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Pattern expansion, log levels, a diagnostic log, local time and error texts through one \
bounded formatting engine. No licence has been chosen for this library yet.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CHECKSUM SHA256)

if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME
        "quillet-utility-${PROJECT_VERSION}-windows-x64-${QUILLET_WINDOWS_FLAVOUR}")
else()
    set(CPACK_GENERATOR TGZ DEB)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" quillet_package_system)
    set(CPACK_PACKAGE_FILE_NAME "quillet-utility-${PROJECT_VERSION}-${quillet_package_system}")
    include(${CMAKE_CURRENT_LIST_DIR}/QuilletDebianPackages.cmake)
endif()

include(CPack)
