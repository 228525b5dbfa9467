// The scanner keeps the shapes of the patterns a thread expanded last and expands a pattern
// met again from its shape. Whatever the pattern, the second expansion must be the first one
// again: the same text, the same result, the same calls with the same room.
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillet/pattern.h"
#include "support/canary.h"

namespace {

using Quillet::PatternToString;

struct Expansion {
    std::string text;
    int result = 0;
    std::vector<std::string> calls;  // token and room of each call
    bool guardsIntact = true;

    bool operator==(const Expansion&) const = default;
};

// A handler whose output depends on the token and the room: it writes the token's length as
// that many '#' characters, bounded by the room, and reports one more than it wrote for
// tokens that begin with '!', to test the scanner's own bound.
Expansion Expand(const char* pattern, int size) {
    Expansion run;
    quillet_test::CanaryBuffer buffer(size);
    auto handler = [&run](const char* token, int length, char* out, int room) {
        run.calls.push_back(std::string(token, static_cast<std::size_t>(length)) + "@" +
                            std::to_string(room));
        const int fits = length < room - 1 ? length : room - 1;
        for (int i = 0; i < fits; ++i)
            out[i] = '#';
        return length > 0 && token[0] == '!' ? fits + 1 : fits;
    };
    run.result = PatternToString::Convert(pattern, buffer.data(), size, handler);
    run.guardsIntact = buffer.GuardsIntact();
    run.text = size > 0 ? buffer.Text() : std::string();
    return run;
}

// The same expansion inside a handler of another one: a nested expansion always walks its
// pattern character by character, so this is the reference that shapes must repeat.
Expansion Walked(const char* pattern, int size) {
    Expansion walked;
    char outer[8];
    PatternToString::Convert("{x}", outer, sizeof outer, [&](const char*, int, char*, int) {
        walked = Expand(pattern, size);
        return 0;
    });
    return walked;
}

std::string ManyTokens(int count) {
    std::string pattern;
    for (int i = 0; i < count; ++i)
        pattern += "a{" + std::to_string(i) + "}";
    return pattern + "z";
}

TEST(PatternShape, SecondExpansionRepeatsTheFirst) {
    const std::string patterns[] = {
        "",
        "plain text",
        "{}",
        "{a}",
        "a{x}b{yy}c",
        "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} {NDC} - ",
        "a}b{c",
        "ab{",
        "{a{b}c}",
        "{!x}tail{!y}",
        std::string(255, 'x'),
        std::string(254, 'x') + "{}",
        std::string(300, 'x') + "{t}",  // longer than a shape holds
        ManyTokens(32),
        ManyTokens(33),  // more tokens than a shape holds
    };
    for (const std::string& pattern : patterns) {
        for (int size : {1, 2, 5, 17, 64, 400}) {
            const Expansion walked = Walked(pattern.c_str(), size);
            Expand(pattern.c_str(), size);  // keeps the shape, if it fits
            const Expansion again = Expand(pattern.c_str(), size);
            EXPECT_EQ(walked, again) << pattern << " size " << size;
            EXPECT_TRUE(walked.guardsIntact) << pattern << " size " << size;
            EXPECT_EQ(static_cast<int>(walked.text.size()), walked.result) << pattern;
        }
    }
}

TEST(PatternShape, SameAddressWithNewTextIsExpandedAnew) {
    char pattern[32] = "a{x}b";
    EXPECT_EQ("a#b", Expand(pattern, 32).text);
    EXPECT_EQ("a#b", Expand(pattern, 32).text);
    std::strcpy(pattern, "a{xyz}b{}c");
    EXPECT_EQ("a###bc", Expand(pattern, 32).text);
    std::strcpy(pattern, "a{x}");  // shorter text at the same address
    EXPECT_EQ("a#", Expand(pattern, 32).text);
    std::strcpy(pattern, "a{x");
    EXPECT_EQ("a#", Expand(pattern, 32).text);
    pattern[0] = '\0';
    EXPECT_EQ("", Expand(pattern, 32).text);
}

TEST(PatternShape, PatternsTakenInTurnKeepTheirOwnShapes) {
    std::vector<std::string> patterns;
    for (int i = 0; i < 12; ++i)
        patterns.push_back(std::string(static_cast<std::size_t>(i), '.') + "{" +
                           std::string(static_cast<std::size_t>(i + 1), 't') + "}!");
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 12; ++i) {
            const std::string expected = std::string(static_cast<std::size_t>(i), '.') +
                                         std::string(static_cast<std::size_t>(i + 1), '#') + "!";
            EXPECT_EQ(expected, Expand(patterns[i].c_str(), 64).text) << i;
        }
    }
}

// A handler that expands a pattern itself, in the middle of the outer expansion.
TEST(PatternShape, NestedExpansionsLeaveTheOuterOneIntact) {
    const char* outer = "<{in}|{in}>";
    auto inner = [](const char*, int, char* out, int room) {
        return PatternToString::Convert(
            "[{a}{bb}]", out, room, [](const char* token, int length, char* at, int left) {
                if (left <= length) return 0;
                std::memcpy(at, token, static_cast<std::size_t>(length));
                return length;
            });
    };
    for (int i = 0; i < 3; ++i) {
        char out[64];
        EXPECT_EQ(13, PatternToString::Convert(outer, out, sizeof out, inner));
        EXPECT_STREQ("<[abb]|[abb]>", out);
    }
}

TEST(PatternShape, HandlerThatThrowsLeavesNoHalfShape) {
    const char* pattern = "a{ok}b{boom}c{ok}d";
    bool throwing = true;
    auto handler = [&throwing](const char* token, int, char* out, int) {
        if (throwing && token[0] == 'b') throw std::runtime_error("boom");
        out[0] = '#';
        return 1;
    };
    char out[32];
    EXPECT_THROW(PatternToString::Convert(pattern, out, sizeof out, handler), std::runtime_error);
    throwing = false;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(7, PatternToString::Convert(pattern, out, sizeof out, handler));
        EXPECT_STREQ("a#b#c#d", out);
    }
}

TEST(PatternShape, EmptyHandlerThrowsAfterTheLiteralTextEveryTime) {
    const char* pattern = "abc{x}def";
    char out[16];
    for (int i = 0; i < 2; ++i) {
        Expand(pattern, 16);  // keeps the shape
        std::memset(out, 'z', sizeof out);
        EXPECT_THROW(PatternToString::Convert(pattern, out, sizeof out, Quillet::TokenHandler{}),
                     std::bad_function_call);
        EXPECT_STREQ("abc", out);
    }
}

}  // namespace
