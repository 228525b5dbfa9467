#pragma once

#include <string>

#include <gtest/gtest.h>

#include "support/canary.h"

namespace quillet_test {

// Calls `write` with buffers of every size up to `largest` and checks the bounds: the full
// text once it fits, nothing (an empty text) before.
template <class Write>
void ExpectAllOrNothing(int largest, const std::string& expected, Write write) {
    for (int size = 0; size <= largest; ++size) {
        CanaryBuffer buffer(size);
        const int length = write(buffer.data(), size);
        EXPECT_TRUE(buffer.GuardsIntact()) << size;
        if (size > static_cast<int>(expected.size())) {
            EXPECT_EQ(length, static_cast<int>(expected.size())) << size;
            EXPECT_EQ(buffer.Text(), expected) << size;
        } else {
            EXPECT_EQ(length, 0) << size;
            if (size > 0) {
                EXPECT_EQ(buffer.data()[0], '\0') << size;
            }
        }
    }
}

}  // namespace quillet_test
