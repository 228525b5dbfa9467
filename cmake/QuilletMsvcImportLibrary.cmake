# An import library in the MSVC format (msvc/NAME.lib) for hosts built with MSVC or lld-link,
# made from a .def of the exported C functions; the GNU import library (libNAME.a) serves MinGW.
# The C++ exports are left out: their names and their C++ library are the toolchain's own. The
# folder of its own keeps it out of GNU ld's search, which would take NAME.lib for -lNAME when
# linking -static and then miss every C++ name.
find_program(QUILLET_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14)
find_program(QUILLET_EXPORTS_READER NAMES llvm-readobj llvm-readobj-14)
if(NOT QUILLET_DLLTOOL OR NOT QUILLET_EXPORTS_READER)
    message(WARNING "llvm-dlltool or llvm-readobj missing (package llvm): "
                    "no MSVC import library is made")
    return()
endif()

get_target_property(quillet_dll_name quillet_utility OUTPUT_NAME)
set(quillet_def ${PROJECT_BINARY_DIR}/lib/msvc/${quillet_dll_name}.def)
set(quillet_msvc_lib ${PROJECT_BINARY_DIR}/lib/msvc/${quillet_dll_name}.lib)
add_custom_command(OUTPUT ${quillet_def} ${quillet_msvc_lib}
    COMMAND ${CMAKE_COMMAND} -DREADOBJ=${QUILLET_EXPORTS_READER} -DDLLTOOL=${QUILLET_DLLTOOL}
            -DDLL=$<TARGET_FILE:quillet_utility> -DDEF=${quillet_def} -DLIB=${quillet_msvc_lib}
            -P ${CMAKE_CURRENT_LIST_DIR}/msvc_import_library.cmake
    DEPENDS quillet_utility ${CMAKE_CURRENT_LIST_DIR}/msvc_import_library.cmake
    COMMENT "Import library for MSVC hosts: msvc/${quillet_dll_name}.lib")
add_custom_target(quillet_msvc_import_library ALL DEPENDS ${quillet_msvc_lib})
install(FILES ${quillet_def} ${quillet_msvc_lib} DESTINATION ${CMAKE_INSTALL_LIBDIR}/msvc)
