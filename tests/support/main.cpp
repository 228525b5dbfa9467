#include <gtest/gtest.h>

#include "startup/module.h"

// The tests link the library's objects rather than the shared library, so no loader runs the
// start-up steps: run them here, around the tests, as loading and unloading would.
int main(int argc, char** argv) {
    Quillet::Startup::Attach();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    Quillet::Startup::Detach();
    return result;
}
