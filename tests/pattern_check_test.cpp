// The pattern check names each token as the handlers of a kind read it, and says which ones
// vanish (or, in file names, stay with their braces).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quillet/pattern_check.h"

namespace {

using Quillet::enPatternKind;
using Quillet::enTokenEffect;
using Quillet::enTokenFamily;
using Quillet::enTokenTail;
using Quillet::PatternTokenInfo;

std::vector<PatternTokenInfo> Check(const char* pattern, enPatternKind kind,
                                    const char* key = nullptr) {
    const int count = Quillet::Utility::CheckPattern(pattern, kind, key, nullptr, 0);
    std::vector<PatternTokenInfo> tokens(static_cast<std::size_t>(count));
    EXPECT_EQ(count, Quillet::Utility::CheckPattern(pattern, kind, key, tokens.data(), count));
    return tokens;
}

struct Case {
    const char* token;  // checked as the pattern "{token}"
    enTokenFamily family;
    enTokenEffect effect;
    enTokenTail tail;
    const char* name;
    const char* tailText;
};

void ExpectAll(enPatternKind kind, const std::vector<Case>& cases, const char* key = nullptr) {
    for (const Case& c : cases) {
        const std::string pattern = std::string("{") + c.token + "}";
        const std::vector<PatternTokenInfo> tokens = Check(pattern.c_str(), kind, key);
        ASSERT_EQ(1u, tokens.size()) << c.token;
        const PatternTokenInfo& t = tokens[0];
        EXPECT_EQ(c.family, t.family) << c.token;
        EXPECT_EQ(c.effect, t.effect) << c.token;
        EXPECT_EQ(c.tail, t.tail) << c.token;
        EXPECT_STREQ(c.name, t.name) << c.token;
        EXPECT_EQ(c.tailText, pattern.substr(static_cast<std::size_t>(t.tailStart),
                                             static_cast<std::size_t>(t.tailLength)))
            << c.token;
    }
}

constexpr auto W = enTokenEffect::Writes;
constexpr auto N = enTokenEffect::WritesNothing;
constexpr auto K = enTokenEffect::KeptWithBraces;

TEST(PatternCheck, LayoutTokens) {
    using F = enTokenFamily;
    using T = enTokenTail;
    ExpectAll(enPatternKind::Layout,
              {{"level", F::Event, W, T::None, "level", ""},
               {"level:-8", F::Event, W, T::FormatSpec, "level", ":-8"},
               {"level:10", F::Event, W, T::Ignored, "level:1", "0"},
               {"levelx", F::Event, W, T::DefaultText, "level", "x"},
               {"level:-0000000008", F::Event, W, T::FormatSpec, "level", ":-0000000008"},
               {"level:-00000000008", F::Event, N, T::TooLong, "level", ":-00000000008"},
               {"thread:X08", F::Event, W, T::FormatSpec, "thread", ":X08"},
               {"logger", F::Event, W, T::None, "logger", ""},
               {"seriesNo:d05", F::Event, W, T::FormatSpec, "seriesNo", ":d05"},
               {"yyyy", F::DatePart, W, T::None, "yyyy", ""},
               {"M", F::DatePart, W, T::None, "M", ""},
               {"F", F::Fraction, W, T::None, "F", ""},
               {"fff", F::Fraction, W, T::None, "fff", ""},
               {"MDC:user", F::Standard, W, T::ContextKey, "MDC", "user"},
               {"MDC:", F::Standard, N, T::Missing, "MDC", ""},
               {"GlobalMap", F::Standard, N, T::Missing, "GlobalMap", ""},
               {"NDC:10", F::Standard, W, T::FormatSpec, "NDC", ":10"},
               {"ProcessIDx", F::Standard, W, T::Ignored, "ProcessID", "x"},
               {"tab:2", F::Standard, W, T::Ignored, "tab", ":2"},
               {"levle", F::Unknown, N, T::None, "", ""},
               {"yyy", F::Unknown, N, T::None, "", ""},
               {"ffff", F::Unknown, N, T::None, "", ""},
               {"Level", F::Unknown, N, T::None, "", ""},
               {"ProcessName", F::Unknown, N, T::None, "", ""},
               {"", F::Unknown, N, T::None, "", ""}});
}

TEST(PatternCheck, FileNameTokens) {
    using F = enTokenFamily;
    using T = enTokenTail;
    ExpectAll(enPatternKind::FileName, {{"ProcessName", F::FileName, W, T::None, "ProcessName", ""},
                                        {"ProcessName:x", F::Unknown, K, T::None, "", ""},
                                        {"HomePath", F::FileName, W, T::None, "HomePath", ""},
                                        {"ProcessID", F::Standard, W, T::None, "ProcessID", ""},
                                        {"MDC:user", F::Standard, W, T::ContextKey, "MDC", "user"},
                                        {"MDC", F::Standard, K, T::Missing, "MDC", ""},
                                        {"yyyy", F::DatePart, W, T::None, "yyyy", ""},
                                        {"FFF", F::Unknown, K, T::None, "", ""},
                                        {"level", F::Unknown, K, T::None, "", ""},
                                        {"foo", F::Unknown, K, T::None, "", ""}});
}

TEST(PatternCheck, UserTokens) {
    using F = enTokenFamily;
    using T = enTokenTail;
    ExpectAll(enPatternKind::User,
              {{"name", F::UserKey, W, T::None, "name", ""},
               {"names", F::UserKey, W, T::Ignored, "name", "s"},
               {"nam", F::Unknown, K, T::None, "", ""},
               {"", F::Unknown, K, T::None, "", ""}},
              "name");
    // The empty key begins every token.
    EXPECT_EQ(enTokenFamily::UserKey, Check("{}", enPatternKind::User, "")[0].family);
}

// Where the tokens lie, the one left open included, and a list shorter than the pattern's.
TEST(PatternCheck, PositionsAndCapacity) {
    const char* pattern = "a{level}b}{a{b}c}{{x";
    const std::vector<PatternTokenInfo> tokens = Check(pattern, enPatternKind::Layout);
    ASSERT_EQ(3u, tokens.size());
    EXPECT_EQ(2, tokens[0].start);
    EXPECT_EQ(5, tokens[0].length);
    EXPECT_EQ(11, tokens[1].start);  // "a{b"
    EXPECT_EQ(3, tokens[1].length);
    EXPECT_TRUE(tokens[1].closed);
    EXPECT_EQ(18, tokens[2].start);  // "{x", left open
    EXPECT_EQ(2, tokens[2].length);
    EXPECT_FALSE(tokens[2].closed);

    PatternTokenInfo one[1] = {};
    EXPECT_EQ(3, Quillet::Utility::CheckPattern(pattern, enPatternKind::Layout, nullptr, one, 1));
    EXPECT_STREQ("level", one[0].name);
    EXPECT_EQ(0, Quillet::Utility::CheckPattern(nullptr, enPatternKind::Layout, nullptr, one, 1));
}

}  // namespace
