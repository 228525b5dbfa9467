// Text views as format arguments: a std::string_view or a StringView_Base<char> is read where
// it lies, as pointer and length, with no NUL needed behind it and no copy made on the way (a
// copy would be a temporary that dies before the engine reads it).
#include <quillet/buffer_formatter.h>
#include <quillet/string.h>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "support/format_result.h"

namespace {

using Brontal::Utility::String::StringView_Base;
using quillet_test::Formatted;

// Longer than any short-string buffer, so that a copy of it lives on the heap.
constexpr std::string_view kText = "hello, string_view world, read where it lies";

StringView_Base<char> LibraryView(std::string_view text) {
    return {text.data(), static_cast<std::int32_t>(text.size())};
}

// "[" + the pieces + "]", appended one by one (GCC 12 sees overlapping copies in a chain of
// operator+ where there are none).
std::string Bracketed(std::initializer_list<std::string_view> pieces) {
    std::string text = "[";
    for (std::string_view piece : pieces)
        text.append(piece);
    return text.append("]");
}

TEST(FormatTextViews, ViewsWriteTheirCharactersAsAStringDoes) {
    const std::string text(kText);
    const std::string pad(50 - text.size(), ' ');
    const struct {
        const char* formatTemplate;
        std::string expected;
    } cases[] = {
        {"[{$}]", Bracketed({text})},
        {"[{$:50}]", Bracketed({pad, text})},
        {"[{$:-50}]", Bracketed({text, pad})},
        {"[{$:2}]", Bracketed({text})},
        {"[{0}|{0:d02}]", Bracketed({text, "|", text})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Formatted(c.formatTemplate, kText), c.expected) << c.formatTemplate;
        EXPECT_EQ(Formatted(c.formatTemplate, LibraryView(kText)), c.expected) << c.formatTemplate;
        EXPECT_EQ(Formatted(c.formatTemplate, text), c.expected) << c.formatTemplate;
    }
}

// A view into the middle of a buffer that holds no NUL at all: only the view's characters are
// read, neither the one before it nor those behind it.
TEST(FormatTextViews, ASubstringViewIsReadWithoutANulBehindIt) {
    const std::size_t size = kText.size();
    const std::unique_ptr<char[]> exact(new char[size]);
    std::memcpy(exact.get(), kText.data(), size);
    const std::string_view whole(exact.get(), size);
    const std::string_view middle = whole.substr(7, 11);   // "string_view"
    const std::string_view tail = whole.substr(size - 5);  // " lies", at the buffer's very end

    EXPECT_EQ(Formatted("<{$}>", middle), "<string_view>");
    EXPECT_EQ(Formatted("<{$}>", LibraryView(middle)), "<string_view>");
    EXPECT_EQ(Formatted("<{$:-8}>", tail), "< lies   >");
    EXPECT_EQ(Formatted("<{$:8}>", LibraryView(tail)), "<    lies>");
    EXPECT_EQ(Formatted("{1}{0}{1}", middle, tail), " liesstring_view lies");
}

// An empty view is an empty text, whether its pointer is null or not: it writes nothing
// alone and blanks to a width, never "null" (which stands for a null const char*).
TEST(FormatTextViews, AnEmptyViewIsAnEmptyText) {
    const char* const somewhere = "abc";
    EXPECT_EQ(Formatted("[{$}|{$:3}]", std::string_view(), std::string_view()), "[|   ]");
    EXPECT_EQ(Formatted("[{$}|{$:3}]", std::string_view(somewhere, 0), std::string_view("")),
              "[|   ]");
    EXPECT_EQ(Formatted("[{$}|{$:-3}]", StringView_Base<char>(), StringView_Base<char>()),
              "[|   ]");
    EXPECT_EQ(Formatted("[{$:3}]", StringView_Base<char>(somewhere, 0)), "[   ]");
}

// A library view whose length is negative holds no characters.
TEST(FormatTextViews, ALibraryViewWithANegativeLengthIsEmpty) {
    EXPECT_EQ(Formatted("[{$}|{0:2}]", StringView_Base<char>("abc", -1)), "[|  ]");
}

// A view that is cut by the end of the buffer is cut as a string is.
TEST(FormatTextViews, AViewIsCutAtTheEndOfTheBuffer) {
    char buffer[8];
    Quillet::BufferFormatter formatter{buffer, buffer, sizeof buffer};
    const int count = formatter.Format("{$}", kText.substr(0, 20));
    EXPECT_EQ(count, 7);
    EXPECT_EQ(std::string(buffer), "hello, ");
}

}  // namespace
