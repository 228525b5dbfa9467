// What the os layer does alike on every platform.
#include <string>

#include <gtest/gtest.h>

#include "platform/os.h"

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

}  // namespace
