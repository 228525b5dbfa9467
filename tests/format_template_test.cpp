// The walk over a template: literal runs, the group grammar and argument selection.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <quillet/buffer_formatter.h>

#include "support/format_result.h"

namespace {

using Quillet::BufferFormatter;
using Quillet::ULong;
using quillet_test::Formatted;

constexpr const char* kLinePrefix =
    "{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ";

// The nine arguments of the diagnostic line prefix: W 2024-01-23 09:07:31.042, thread 0x1A2C.
std::string WithPrefixArguments(const char* formatTemplate) {
    return Formatted(formatTemplate, 'W', 2024, 1, 23, 9, 7, 31, static_cast<unsigned short>(42),
                     static_cast<ULong>(6700));
}

struct TemplateCase {
    const char* expected;
    const char* formatTemplate;
};

TEST(FormatTemplate, SelectsArgumentsOverTheLinePrefixList) {
    const TemplateCase cases[] = {
        {"W 20240123 09:07:31.042 [01A2C] - ", kLinePrefix},
        {"W20241239731426700", "{$}{$}{$}{$}{$}{$}{$}{$}{$}{$}"},  // the tenth has no argument
        {"123", "{2}{$}"},
        {"WW2024", "{$}{0}{$}"},
        {"731", "{5}{$}"},
        {"1a2c", "{08:x}"},
        {"1A2C", "{8:X}"},
        // dropped groups write nothing and send the next "{$}" back to argument 0
        {"W", "{}{$}"},
        {"W", "{x}{$}"},
        {"W2024W", "{$}{$}{}{$}"},
        {"", "{abc}{}"},
        {"W", "{\xB9}{$}"},  // a byte above 0x7F is no digit
        // an index beyond the list writes nothing, yet the counter keeps it
        {"", "{123}"},
        {"", "{123}{$}"},
        {"", "{9}{$}"},
        // positional: the first digit and the one behind it; a ":" after the run of digits
        {"2024", "{1x}"},
        {"2024", "{1 2}"},
        {"", "{ 12}"},
        {"1", "{:d02}"},  // argument 2 without a format spec
        {"002024", "{1:d06}"},
        {"002024", "{1:d06:x}"},
        {"2024", "{x1y}"},
        {"", "{x1y:z}"},  // z is no conversion letter
        // sequential: a "$" anywhere decides; the spec is behind the first ":" after it
        {"W", "{1:$}"},
        {"W", "{:$}"},
        {"W", "{ $ }"},
        {"087", "{$1:d03}"},
        {"087", "{$x:d03}"},
        // literal text around groups; no escape for "{"
        {"a}b", "a}b"},
        {"W", "{{$}"},
        {"[W] 2024 -", "[{$}] {$} -"},
        // a group cut off by the template's end takes effect and ends the text
        {"abW", "ab{$"},
        {"x002024", "x{1:d06"},
        {"", "{$:"},
        {"", "{"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, WithPrefixArguments(c.formatTemplate)) << c.formatTemplate;
    }
}

TEST(FormatTemplate, EmptySpecIsNotTheSameAsNone) {
    EXPECT_EQ("W", WithPrefixArguments("{$}"));
    EXPECT_EQ("", WithPrefixArguments("{$:}"));
    EXPECT_EQ("7", Formatted("{$}", 7));
    EXPECT_EQ("", Formatted("{$:}", 7));
    EXPECT_EQ("abc", Formatted("{$:}", "abc"));
}

TEST(FormatTemplate, LibraryTemplatesWriteTheirDocumentedText) {
    EXPECT_EQ("CurrentDirectory : [C:\\Temp]", Formatted("CurrentDirectory : [{$}]", "C:\\Temp"));
    EXPECT_EQ("<Error Code : 5 (0x5)> = ",
              Formatted("<Error Code : {$} (0x{$:x})> = ", ULong{5}, ULong{5}));
    EXPECT_EQ("<Error Code : 3221225477 (0xc0000005)> = ",
              Formatted("<Error Code : {$} (0x{$:x})> = ", ULong{3221225477u}, ULong{3221225477u}));
    EXPECT_EQ("Quillet      (64-bit)", Formatted("{$}      (64-bit)", std::string("Quillet")));
}

TEST(FormatTemplate, ReturnsTheCountAndStartsOverOnEveryCall) {
    char buffer[64];
    BufferFormatter formatter{buffer, buffer, sizeof buffer};
    EXPECT_EQ(28, formatter.Format("CurrentDirectory : [{$}]", "C:\\Temp"));
    EXPECT_EQ(34, formatter.Format(kLinePrefix, 'W', 2024, 1, 23, 9, 7, 31,
                                   static_cast<unsigned short>(42), static_cast<ULong>(6700)));
    EXPECT_EQ(2, formatter.Format("{$:d02}", 7));
    EXPECT_STREQ("07", buffer);
    EXPECT_EQ(buffer + 2, formatter.cursor);
}

TEST(FormatTemplate, OneArgumentIsWrittenOnceBySequentialPlaceholders) {
    EXPECT_EQ("7", Formatted("{$}{$}", 7));
    EXPECT_EQ("77", Formatted("{$}{0}", 7));
}

// The walk that tells where each group's text lies writes what FormatList writes: a dropped
// group, an unknown spec and a group behind the cut have empty spans, and the spans beyond
// the count given stay untouched.
TEST(FormatTemplate, SpansTellWhereEachGroupWrote) {
    using Quillet::detail::GroupSpan;
    const Quillet::detail::FormatArg args[] = {Quillet::detail::MakeArg(7),
                                               Quillet::detail::MakeArg(42)};
    const char* const formatTemplate = "a{$}bc{x}{$:q}{1}{0:d03";
    struct Case {
        int capacity;
        const char* expected;
        std::vector<GroupSpan> spans;
    };
    const Case cases[] = {
        {64, "a7bc42007", {{1, 2}, {4, 4}, {4, 4}, {4, 6}, {6, 9}, {-1, -1}}},
        {6, "a7bc4", {{1, 2}, {4, 4}, {4, 4}, {4, 5}, {5, 5}, {-1, -1}}},
        {64, "a7bc42007", {{1, 2}, {4, 4}, {-1, -1}}},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // The last expected span lies beyond the count given.
        std::vector<GroupSpan> spans(c.spans.size(), GroupSpan{-1, -1});
        const int spanCount = static_cast<int>(spans.size()) - 1;
        BufferFormatter formatter{buffer, buffer, c.capacity};
        const int count =
            formatter.FormatListWithSpans(formatTemplate, args, 2, spans.data(), spanCount);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(count, static_cast<int>(std::string(c.expected).size()));
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].begin, c.spans[i].begin) << c.capacity << " group " << i;
            EXPECT_EQ(spans[i].end, c.spans[i].end) << c.capacity << " group " << i;
        }
    }
}

TEST(FormatTemplate, NullOrEmptyTemplateWritesOnlyTheNul) {
    char buffer[8] = "xxxxxxx";
    BufferFormatter formatter{buffer, buffer + 3, sizeof buffer};
    EXPECT_EQ(0, formatter.Format(nullptr, 7));
    EXPECT_EQ(buffer, formatter.cursor);
    EXPECT_EQ('\0', buffer[0]);

    buffer[0] = 'x';
    EXPECT_EQ(0, formatter.Format(""));
    EXPECT_EQ('\0', buffer[0]);
    EXPECT_EQ("", Formatted("{$}{$}"));  // no arguments at all
}

}  // namespace
