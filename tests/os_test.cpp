// What the os layer does alike on every platform.
#include <string>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "support/all_or_nothing.h"

namespace os = Quillet::os;

namespace {

TEST(Os, WidenIsBounded) {
    wchar_t out[8];
    EXPECT_EQ(os::WidenFromProcessCodePage("abcdef", 3, out, 8), 3);
    EXPECT_EQ(std::wstring(out), L"abc");
    EXPECT_EQ(os::WidenFromProcessCodePage("abcdef", -1, out, 4), 3);
    EXPECT_EQ(std::wstring(out), L"abc");
    out[0] = L'?';
    EXPECT_EQ(os::WidenFromProcessCodePage("abc", -1, out, 0), 0);
    EXPECT_EQ(out[0], L'?');
    EXPECT_EQ(os::WidenFromProcessCodePage(nullptr, 5, out, 8), 0);
    EXPECT_EQ(out[0], L'\0');
}

// Code 2 has a text on every platform (no such file). The text is stored whole or not at all,
// never past the room, at every room up to past its length; no buffer gives nothing.
TEST(Os, ErrorTextIsWholeOrNothingAtEveryRoom) {
    char text[512];
    const int length = os::ErrorText(2, text, sizeof text);
    ASSERT_GT(length, 0);
    quillet_test::ExpectAllOrNothing(
        length + 2, std::string(text, length),
        [](char* out, int size) { return os::ErrorText(2, out, size); });
    EXPECT_EQ(os::ErrorText(2, nullptr, 16), 0);
}

}  // namespace
