# The .deb set, split as Debian splits a library: the runtime package named after the SONAME
# (libquillet-utility1), the development package (libquillet-utility-dev), the tool
# (quillet-tool), and the debug information of the first and the last in -dbgsym packages
# (.ddeb) under /usr/lib/debug/.build-id. The .tar.gz holds every component in one tree.
set(CPACK_DEB_COMPONENT_INSTALL ON)
# The debug component (the .debug files beside the binaries) is for the .tar.gz: the .deb set
# carries the debug information in its -dbgsym packages instead.
set(CPACK_COMPONENTS_ALL runtime dev tool)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUILLET_DEBIAN_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLET_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SOURCE quillet-utility)
# Dependencies read from the binaries (dpkg-shlibdeps, package dpkg-dev), the shlibs file of
# the runtime package, and the dependencies between the packages of this set.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

set(quillet_summary "utility library of the Quillet logging framework")
# The first line of a description is the package's synopsis, each further line one of its
# body, where "." stands for an empty one.
set(quillet_about "Pattern expansion, log levels, a diagnostic log, local time and error
texts through one bounded formatting engine, with a C++ and a C interface.
No licence has been chosen for this library yet.")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${QUILLET_PACKAGE_RUNTIME})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION "${quillet_summary}\n${quillet_about}
.
This package holds the shared library.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME ${QUILLET_PACKAGE_DEV})
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS runtime)
set(CPACK_COMPONENT_DEV_DESCRIPTION "${quillet_summary} - development files\n${quillet_about}
.
This package holds the headers, the static library, the CMake package
(find_package(Quillet)) and the pkg-config file (quillet-utility).")
set(CPACK_DEBIAN_TOOL_PACKAGE_NAME ${QUILLET_PACKAGE_TOOL})
set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
set(CPACK_COMPONENT_TOOL_DEPENDS runtime)
set(CPACK_COMPONENT_TOOL_DESCRIPTION "command-line tool of the Quillet utility library
Expands layouts, file-name patterns and user patterns, reads levels, shows
times, error texts and format specs, and checks patterns for tokens that
write nothing, from a shell.
.
No licence has been chosen for this library yet.")
# The tool's library is found in this build's tree; its own package is named by the
# component dependency above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
# Multi-Arch, the ldconfig trigger and the -dbgsym packages' own files (see the script).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/finish_debian_packages.cmake)
