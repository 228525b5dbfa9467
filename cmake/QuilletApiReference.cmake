# The `docs` target: the API reference of the public headers, with Doxygen (package doxygen).
# A warning fails it. Without Doxygen there is no such target.
find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
    return()
endif()
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/docs/Doxyfile @ONLY)
file(GLOB quillet_public_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/include/quillet/*.h)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/docs/api/html/index.html
    COMMAND Doxygen::doxygen ${PROJECT_BINARY_DIR}/docs/Doxyfile
    DEPENDS ${quillet_public_headers} ${PROJECT_BINARY_DIR}/docs/Doxyfile
            ${PROJECT_BINARY_DIR}/include/quillet/version.h
    COMMENT "The API reference: docs/api/html/index.html" VERBATIM)
add_custom_target(docs DEPENDS ${PROJECT_BINARY_DIR}/docs/api/html/index.html)
# Built by the tests too, so that a header comment Doxygen cannot read fails them.
if(QUILLET_BUILD_TESTS)
    add_test(NAME api_reference COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target docs)
endif()
