# Install rules: headers, the library, a CMake package (find_package(Quillet CONFIG) gives
# Quillet::Utility), a pkg-config file and the command-line tool. Each file belongs to one of
# the components the Debian packages are made of: runtime (what a program needs to run), dev
# (what building against the library needs), tool, and debug (the split debug information).

# On by default at the top level, and in a parent project when the library is shared: the
# parent's installed programs need it at run time. A static library pulled in by a parent is
# part of the parent's own binaries, so nothing of it is installed unless asked for.
if(PROJECT_IS_TOP_LEVEL OR QUILLET_BUILD_SHARED)
    set(quillet_install_default ON)
else()
    set(quillet_install_default OFF)
endif()
option(QUILLET_INSTALL "Generate the install rules" ${quillet_install_default})
if(NOT QUILLET_INSTALL)
    return()
endif()

# The multiarch library folder (lib/x86_64-linux-gnu) for every prefix, as GNUInstallDirs gives
# it for /usr alone: a package and a `cmake --install --prefix` tree then have one layout.
if(PROJECT_IS_TOP_LEVEL AND NOT WIN32 AND NOT APPLE AND CMAKE_LIBRARY_ARCHITECTURE
   AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR})
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}"
        CACHE PATH "Object code libraries (lib)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/QuilletDebugInfo.cmake)

set(QUILLET_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quillet)

# The target's own install interface names include/; only another directory is added here.
set(quillet_includes_destination "")
if(NOT CMAKE_INSTALL_INCLUDEDIR STREQUAL "include")
    set(quillet_includes_destination INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
set(quillet_installed_targets quillet_utility)
if(TARGET quillet_utility_static)
    list(APPEND quillet_installed_targets quillet_utility_static)
endif()
install(TARGETS ${quillet_installed_targets} EXPORT QuilletTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT dev
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
    ${quillet_includes_destination})
get_target_property(quillet_library_type quillet_utility TYPE)
if(quillet_library_type STREQUAL "SHARED_LIBRARY")
    if(WIN32)
        quillet_debug_info(quillet_utility ${CMAKE_INSTALL_BINDIR})
    else()
        quillet_debug_info(quillet_utility ${CMAKE_INSTALL_LIBDIR})
    endif()
    if(QUILLET_SEPARATE_DEBUG_INFO)
        target_compile_options(quillet_core PRIVATE -g)
    endif()
endif()
# The static library beside it is installed without its debug information, as a distribution
# ships one: there is no file to split it into.
if(TARGET quillet_utility_static AND QUILLET_SEPARATE_DEBUG_INFO)
    set(archive "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:quillet_utility_static>")
    install(CODE "execute_process(COMMAND ${QUILLET_OBJCOPY} --strip-debug
        --enable-deterministic-archives \"${archive}\" COMMAND_ERROR_IS_FATAL ANY)" COMPONENT dev)
endif()
if(WIN32 AND quillet_library_type STREQUAL "SHARED_LIBRARY")
    include(${CMAKE_CURRENT_LIST_DIR}/QuilletMsvcImportLibrary.cmake)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quillet
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT dev
    FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/include/quillet/version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quillet COMPONENT dev)

install(EXPORT QuilletTargets NAMESPACE Quillet::
    DESTINATION ${QUILLET_CMAKE_INSTALL_DIR} COMPONENT dev)

# A static library carries its private links (threads, dl) to the consumer.
if((quillet_library_type STREQUAL "STATIC_LIBRARY" OR TARGET quillet_utility_static)
   AND NOT WIN32)
    set(QUILLET_CONFIG_NEEDS_THREADS ON)
else()
    set(QUILLET_CONFIG_NEEDS_THREADS OFF)
endif()
# A Windows package names its DLL's flavour and refuses a C++ project that cannot use it.
if(WIN32 AND quillet_library_type STREQUAL "SHARED_LIBRARY")
    string(MAKE_C_IDENTIFIER "${QUILLET_WINDOWS_FLAVOUR}" QUILLET_WINDOWS_FLAVOUR_ID)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/QuilletFlavour.cmake.in
        ${PROJECT_BINARY_DIR}/QuilletFlavour.cmake @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/QuilletFlavour.cmake
        DESTINATION ${QUILLET_CMAKE_INSTALL_DIR})
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuilletConfig.cmake.in
    ${PROJECT_BINARY_DIR}/QuilletConfig.cmake
    INSTALL_DESTINATION ${QUILLET_CMAKE_INSTALL_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/QuilletConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/QuilletConfig.cmake
              ${PROJECT_BINARY_DIR}/QuilletConfigVersion.cmake
    DESTINATION ${QUILLET_CMAKE_INSTALL_DIR} COMPONENT dev)

# The .pc file finds its prefix from its own place (${pcfiledir}), so that the tree still
# works when installed with `cmake --install --prefix` somewhere else than configured.
function(quillet_relative_prefix out)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
        set(${out} "${CMAKE_INSTALL_PREFIX}" PARENT_SCOPE)
        return()
    endif()
    set(prefix "\${pcfiledir}")
    string(REPLACE "/" ";" parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
    foreach(part IN LISTS parts)
        if(NOT part STREQUAL "" AND NOT part STREQUAL ".")
            string(APPEND prefix "/..")
        endif()
    endforeach()
    set(${out} "${prefix}" PARENT_SCOPE)
endfunction()

function(quillet_pc_dir out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
    endif()
endfunction()

quillet_relative_prefix(QUILLET_PC_PREFIX)
quillet_pc_dir(QUILLET_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
quillet_pc_dir(QUILLET_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
set(QUILLET_PC_CFLAGS "")
if(WIN32 AND quillet_library_type STREQUAL "STATIC_LIBRARY")
    set(QUILLET_PC_CFLAGS " -DQUILLET_STATIC")
endif()
# A static link keeps only the archive members something refers to: the start-up hooks are
# referred to by nothing, so the flags name them, as the CMake package does. Beside a shared
# library, only the static form (--static) needs them; as they come after the library's
# name, the library is named again after them.
get_target_property(QUILLET_PC_LIBRARY_NAME quillet_utility OUTPUT_NAME)
set(QUILLET_PC_LINK_HOOKS "")
set(QUILLET_PC_LIBS_PRIVATE "")
if(quillet_library_type STREQUAL "STATIC_LIBRARY" AND NOT WIN32)
    set(QUILLET_PC_LINK_HOOKS " -Wl,--undefined=quillet_loader_hooks")
elseif(TARGET quillet_utility_static)
    set(QUILLET_PC_LIBS_PRIVATE "-Wl,--undefined=quillet_loader_hooks -l${QUILLET_PC_LIBRARY_NAME}")
endif()
if(WIN32)
    set(QUILLET_PC_LIBS_PRIVATE "-lversion")
else()
    # The C++ runtime too, so that a C program linked by the C driver links the static
    # library: what the C++ driver adds over what every driver adds.
    set(quillet_cxx_runtime ${CMAKE_CXX_IMPLICIT_LINK_LIBRARIES})
    list(REMOVE_ITEM quillet_cxx_runtime c gcc gcc_s gcc_eh)
    list(REMOVE_DUPLICATES quillet_cxx_runtime)
    string(APPEND QUILLET_PC_LIBS_PRIVATE " ${CMAKE_THREAD_LIBS_INIT}")
    foreach(library IN LISTS CMAKE_DL_LIBS quillet_cxx_runtime)
        string(APPEND QUILLET_PC_LIBS_PRIVATE " -l${library}")
    endforeach()
    string(REGEX REPLACE "  +" " " QUILLET_PC_LIBS_PRIVATE "${QUILLET_PC_LIBS_PRIVATE}")
    string(STRIP "${QUILLET_PC_LIBS_PRIVATE}" QUILLET_PC_LIBS_PRIVATE)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillet-utility.pc.in
    ${PROJECT_BINARY_DIR}/quillet-utility.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quillet-utility.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# The tool is added after this file is read, so its rule waits for the end of the
# top-level directory.
function(quillet_install_tool)
    if(NOT TARGET quillet)
        return()
    endif()
    if(NOT WIN32 AND NOT APPLE)
        file(RELATIVE_PATH bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
        set_property(TARGET quillet APPEND PROPERTY INSTALL_RPATH "\$ORIGIN/${bin_to_lib}")
    endif()
    install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
    quillet_debug_info(quillet ${CMAKE_INSTALL_BINDIR})
    quillet_install_tool_pages()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL quillet_install_tool)

# The tool's manual page and bash completion, written in the build (tools/quillet).
function(quillet_install_tool_pages)
    if(NOT TARGET quillet_pages)
        return()
    endif()
    get_target_property(folder quillet BINARY_DIR)
    install(FILES ${folder}/quillet.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
    install(FILES ${folder}/quillet.bash RENAME quillet COMPONENT tool
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
endfunction()

# Each Debian package is named after what it holds: the runtime after the library's SONAME.
set(QUILLET_PACKAGE_RUNTIME libquillet-utility${PROJECT_VERSION_MAJOR})
set(QUILLET_PACKAGE_DEV libquillet-utility-dev)
set(QUILLET_PACKAGE_TOOL quillet-tool)
# No licence has been chosen for the library yet; the packages say so instead of naming one.
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
if(WIN32)
    install(FILES ${PROJECT_BINARY_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillet-utility COMPONENT runtime)
    return()
endif()
# On Linux every package carries its own copyright file and changelog, in a folder named
# after it, as Debian asks of each package.
include(${CMAKE_CURRENT_LIST_DIR}/QuilletDebianChangelog.cmake)
foreach(component IN ITEMS runtime dev tool)
    string(TOUPPER ${component} upper)
    set(package ${QUILLET_PACKAGE_${upper}})
    quillet_debian_changelog(${package} ${PROJECT_BINARY_DIR}/doc/${package})
    install(FILES ${PROJECT_BINARY_DIR}/copyright
                  ${PROJECT_BINARY_DIR}/doc/${package}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
