# QUILLET_HAS_GOOGLETEST: whether the tests can be built. A cross build compiles GoogleTest
# from the distribution's sources (tests/CMakeLists.txt), a native one uses its package.
if(CMAKE_CROSSCOMPILING)
    set(QUILLET_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
    if(EXISTS ${QUILLET_GTEST_SOURCE_DIR}/CMakeLists.txt)
        set(QUILLET_HAS_GOOGLETEST ON)
    else()
        set(QUILLET_HAS_GOOGLETEST OFF)
    endif()
else()
    find_package(GTest QUIET)
    set(QUILLET_HAS_GOOGLETEST ${GTest_FOUND})
endif()

if(NOT QUILLET_HAS_GOOGLETEST)
    if(QUILLET_TESTS_BY_DEFAULT)
        message(STATUS "Tests off: GoogleTest not found (install libgtest-dev to build them)")
    else()
        message(FATAL_ERROR "QUILLET_BUILD_TESTS=ON needs GoogleTest, which was not found: "
                            "install the package libgtest-dev")
    endif()
endif()
