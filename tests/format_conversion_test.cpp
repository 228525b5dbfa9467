// The conversions behind a format spec: integer letters, fixed point and padded text.
#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include <quillet/buffer_formatter.h>
#include <quillet/string.h>

#include "support/format_result.h"

namespace {

using Brontal::Utility::String::DString;
using Quillet::BufferFormatter;
using Quillet::ULong;
using quillet_test::Formatted;

template <class Value>
struct ConversionCase {
    const char* expected;
    const char* formatTemplate;
    Value value;
};

template <class Value, std::size_t N>
void ExpectAll(const ConversionCase<Value> (&cases)[N]) {
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Formatted(c.formatTemplate, c.value))
            << c.formatTemplate << " with " << +c.value;
    }
}

TEST(FormatConversion, IntLetters) {
    const ConversionCase<int> cases[] = {
        {"-5", "{$:d}", -5},
        {"-5", "{$:D}", -5},
        {"4294967291", "{$:u}", -5},
        {"4294967291", "{$:U}", -5},
        {"ff", "{$:x}", 255},
        {"00FF", "{$:X04}", 255},
        {"ffffffff", "{$:x}", -1},
        {"-2147483648", "{$}", -2147483647 - 1},
        {"0", "{$:d}", 0},
        // the digits are a minimum width, blanks before the sign or zeros behind it
        {"07", "{$:d02}", 7},
        {"123", "{$:d02}", 123},
        {"  7", "{$:d3}", 7},
        {"007", "{$:d03}", 7},
        {"   -7", "{$:d5}", -7},
        {"-0007", "{$:d05}", -7},
        {"123456", "{$:X05}", 1193046},
        {"7", "{$:d0004}", 7},  // only "000" is taken: no width
        {"7", "{$:d-5}", 7},
        {"7", "{$:d0}", 7},
        {"        42", "{$:d10x}", 42},
        // c writes the low-order byte, whatever follows the letter
        {"A", "{$:c}", 65},
        {"A", "{$:c}", 321},
        {"A", "{$:c5}", 321},
        {"A", "{$:C}", 65},
        // letters no conversion knows, and the empty spec, write nothing
        {"", "{$:i}", 7},
        {"", "{$:s}", 7},
        {"", "{$:e}", 7},
        {"", "{$:}", 7},
        {"", "{$: d}", 7},
        {"7", "{$}", 7},
    };
    ExpectAll(cases);
}

TEST(FormatConversion, FixedPoint) {
    const ConversionCase<int> ints[] = {
        {"5.000000", "{$:f}", 5},   {"5.00", "{$:f2}", 5}, {"-3.0", "{$:F1}", -3},
        {"-1.000000", "{$:f}", -1}, {"5", "{$:f0}", 5},    {"5.0000000000", "{$:f010}", 5},
        {"5.000000", "{$:fx}", 5},
    };
    ExpectAll(ints);
    EXPECT_EQ("4294967295.000000", Formatted("{$:f}", ULong{4294967295u}));
    EXPECT_EQ("65535.0", Formatted("{$:F1}", static_cast<unsigned short>(65535)));
    EXPECT_EQ("-23.0", Formatted("{$:f1}", '\xE9'));
    EXPECT_EQ(std::string("1.") + std::string(999, '0'), Formatted("{$:f999}", 1));
}

TEST(FormatConversion, UnsignedKindsSeeTheirThirtyTwoBits) {
    const ConversionCase<ULong> ulongs[] = {
        {"4294967295", "{$}", 4294967295u},
        {"-1", "{$:d}", 4294967295u},
        {"4294967295", "{$:u}", 4294967295u},
        {"FFFFFFFF", "{$:X}", 4294967295u},
    };
    ExpectAll(ulongs);
    const ConversionCase<unsigned short> ushorts[] = {
        {"65535", "{$}", 65535}, {"FFFF", "{$:X}", 65535}, {"65535", "{$:d}", 65535},
        {"  7", "{$:d3}", 7},    {"007", "{$:d03}", 7},    {"042", "{$:d03}", 42},
    };
    ExpectAll(ushorts);
}

TEST(FormatConversion, CharIsSignExtendedForIntegerLetters) {
    const ConversionCase<char> cases[] = {
        {"-23", "{$:d}", '\xE9'},  {"ffffffe9", "{$:x}", '\xE9'}, {"4294967273", "{$:u}", '\xE9'},
        {"\xE9", "{$:c}", '\xE9'}, {"\xE9", "{$}", '\xE9'},       {"65", "{$:d}", 'A'},
        {"0041", "{$:X04}", 'A'},
    };
    ExpectAll(cases);
    EXPECT_EQ(std::string(1, '\0'), Formatted("{$}", '\0'));  // the NUL byte counts as text
}

TEST(FormatConversion, TextWidthAndAlignment) {
    const ConversionCase<const char*> cases[] = {
        {"       abc", "{$:10}", "abc"},
        {"abc       ", "{$:-10}", "abc"},
        {"       abc", "{$:+10}", "abc"},
        {"abc", "{$:2}", "abc"},  // never cut to the width
        {"abc", "{$:3}", "abc"},
        {"abc", "{$:d02}", "abc"},
        {"abc", "{$:}", "abc"},
        {"abc", "{$:-}", "abc"},
        // the width is read as atoi reads: white space, one sign, digits
        {"  abc", "{$: 5}", "abc"},
        {"abc  ", "{$:- 5}", "abc"},
        {"  abc", "{$:5x}", "abc"},
        {"abc", "{$:--5}", "abc"},
        {"abc", "{$:+-5}", "abc"},
        {"abc", "{$: -5}", "abc"},
        {"abc  ", "{$:-+5}", "abc"},
        {"    ", "{$:4}", ""},
        // a null pointer writes "null" before any conversion: no padding
        {"null", "{$}", nullptr},
        {"null", "{$:10}", nullptr},
        {"null", "{$:-10}", nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, Formatted(c.formatTemplate, c.value)) << c.formatTemplate;
    }
}

TEST(FormatConversion, StringKindsWriteTheirOwnLength) {
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(withNul, Formatted("{$}", withNul));
    EXPECT_EQ(std::string("a\0b  ", 5), Formatted("{$:-5}", withNul));
    char mutableText[] = "xyz";
    EXPECT_EQ("[  xyz]", Formatted("[{$:5}]", static_cast<char*>(mutableText)));
}

TEST(FormatConversion, DStringWithoutCharactersIsEmptyOrNull) {
    const DString empty;
    ASSERT_EQ(nullptr, empty.GetString());
    EXPECT_EQ("[]", Formatted("[{$}]", empty));
    EXPECT_EQ("[null]", Formatted("[{$:10}]", empty));
    EXPECT_EQ("[null]", Formatted("[{$:}]", empty));

    const DString text("abc", 3);
    EXPECT_EQ("[abc]", Formatted("[{$}]", text));
    EXPECT_EQ("[abc  ]", Formatted("[{$:-5}]", text));
    EXPECT_EQ("[ abc]", Formatted("[{$:4}]", text));
}

TEST(FormatConversion, FixedPointFollowsTheCurrentLocale) {
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    const char* commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "German_Germany"};
    const char* chosen = nullptr;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
    const std::string text = Formatted("{$:f2}", 5);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ("5,00", text) << chosen;
}

TEST(FormatConversion, AppendCallsWriteAtTheCursorAndKeepTheNulInside) {
    char buffer[8];
    BufferFormatter formatter{buffer, buffer, sizeof buffer};
    formatter.AppendText("ab", 2, "-4");
    formatter.AppendInteger(7, "d03");
    EXPECT_STREQ("ab  007", buffer);
    EXPECT_EQ(buffer + 7, formatter.cursor);

    formatter.AppendInteger(ULong{9}, "d");  // the buffer is full: nothing moves
    EXPECT_EQ(buffer + 7, formatter.cursor);
    EXPECT_STREQ("ab  007", buffer);

    formatter.cursor = buffer;
    formatter.AppendReal(2.5, "f3");
    formatter.AppendInteger(static_cast<unsigned short>(65535), "X");
    EXPECT_STREQ("2.500FF", buffer);
}

}  // namespace
