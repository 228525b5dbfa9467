# Beside the shared library, a Linux build makes the static one from the same objects, so
# that the development package carries both, as distributions ship them. Named like the
# shared library (libquillet-utility.a); the CMake package gives it as Quillet::UtilityStatic.
if(WIN32 OR NOT QUILLET_BUILD_SHARED OR NOT PROJECT_IS_TOP_LEVEL)
    return()
endif()

add_library(quillet_utility_static STATIC $<TARGET_OBJECTS:quillet_core> ${QUILLET_ENTRY_SOURCE})
get_target_property(quillet_interface_includes quillet_utility INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(quillet_utility_static
    PUBLIC ${quillet_interface_includes}
    PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../src)
target_compile_definitions(quillet_utility_static PRIVATE QUILLET_BUILD)
target_compile_features(quillet_utility_static PUBLIC cxx_std_17 PRIVATE cxx_std_20)
target_link_libraries(quillet_utility_static
    PRIVATE $<BUILD_INTERFACE:quillet_warnings> Threads::Threads ${CMAKE_DL_LIBS})
if(QUILLET_HAS_NO_GNU_UNIQUE)
    target_compile_options(quillet_utility_static PRIVATE -fno-gnu-unique)
endif()
# Nothing refers to the start-up hooks: a consumer names them, so that they are linked.
target_link_options(quillet_utility_static INTERFACE "LINKER:--undefined=quillet_loader_hooks")
set_target_properties(quillet_utility_static PROPERTIES
    OUTPUT_NAME quillet-utility
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    EXPORT_NAME UtilityStatic)
add_library(Quillet::UtilityStatic ALIAS quillet_utility_static)
