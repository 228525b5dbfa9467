# Install rules: headers, the library, a CMake package (find_package(Quillet CONFIG) gives
# Quillet::Utility), a pkg-config file and the command-line tool.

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

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
include(${CMAKE_CURRENT_LIST_DIR}/QuilletDebugInfo.cmake)

set(QUILLET_CMAKE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quillet)

# The target's own install interface names include/; only another directory is added here.
set(quillet_includes_destination "")
if(NOT CMAKE_INSTALL_INCLUDEDIR STREQUAL "include")
    set(quillet_includes_destination INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endif()
install(TARGETS quillet_utility EXPORT QuilletTargets
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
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
if(WIN32 AND quillet_library_type STREQUAL "SHARED_LIBRARY")
    include(${CMAKE_CURRENT_LIST_DIR}/QuilletMsvcImportLibrary.cmake)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/quillet
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/include/quillet/version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quillet)

install(EXPORT QuilletTargets NAMESPACE Quillet::
    DESTINATION ${QUILLET_CMAKE_INSTALL_DIR})

# A static library carries its private links (threads, dl) to the consumer.
if(quillet_library_type STREQUAL "STATIC_LIBRARY" AND NOT WIN32)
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
    DESTINATION ${QUILLET_CMAKE_INSTALL_DIR})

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
get_target_property(QUILLET_PC_LIBRARY_NAME quillet_utility OUTPUT_NAME)
set(QUILLET_PC_CFLAGS "")
if(WIN32 AND quillet_library_type STREQUAL "STATIC_LIBRARY")
    set(QUILLET_PC_CFLAGS " -DQUILLET_STATIC")
endif()
# A static link keeps only the archive members something refers to: the start-up hooks are
# referred to by nothing, so the flags name them, as the CMake package does.
set(QUILLET_PC_LINK_HOOKS "")
if(quillet_library_type STREQUAL "STATIC_LIBRARY" AND NOT WIN32)
    set(QUILLET_PC_LINK_HOOKS " -Wl,--undefined=quillet_loader_hooks")
endif()
set(QUILLET_PC_LIBS_PRIVATE "")
if(WIN32)
    set(QUILLET_PC_LIBS_PRIVATE "-lversion")
else()
    set(QUILLET_PC_LIBS_PRIVATE "${CMAKE_THREAD_LIBS_INIT}")
    foreach(library IN LISTS CMAKE_DL_LIBS)
        string(APPEND QUILLET_PC_LIBS_PRIVATE " -l${library}")
    endforeach()
    string(STRIP "${QUILLET_PC_LIBS_PRIVATE}" QUILLET_PC_LIBS_PRIVATE)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/quillet-utility.pc.in
    ${PROJECT_BINARY_DIR}/quillet-utility.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quillet-utility.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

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
    install(TARGETS quillet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    quillet_debug_info(quillet ${CMAKE_INSTALL_BINDIR})
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL quillet_install_tool)

# No licence has been chosen for the library yet; the packages say so instead of naming one.
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillet-utility)
