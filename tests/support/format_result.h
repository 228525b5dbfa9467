#pragma once

#include <string>

#include <gtest/gtest.h>

#include <quillet/buffer_formatter.h>

namespace quillet_test {

// Formats into a roomy buffer and checks what every call promises: the count is the text's
// length, the cursor stands behind it and a NUL follows it. The text may hold NUL bytes.
template <class... Args>
std::string Formatted(const char* formatTemplate, const Args&... args) {
    char buffer[2048];
    Quillet::BufferFormatter formatter{buffer, buffer, sizeof buffer};
    const int count = formatter.Format(formatTemplate, args...);
    EXPECT_GE(count, 0);
    EXPECT_LT(count, static_cast<int>(sizeof buffer));
    if (count < 0 || count >= static_cast<int>(sizeof buffer)) return "<count out of range>";
    EXPECT_EQ(formatter.cursor, buffer + count);
    EXPECT_EQ(buffer[count], '\0');
    return std::string(buffer, static_cast<std::size_t>(count));
}

}  // namespace quillet_test
