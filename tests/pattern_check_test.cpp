// The pattern check names each token as the handlers of a kind read it, and says which ones
// vanish (or, in file names, stay with their braces).
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "pattern/date_part_tokens.h"
#include "pattern/file_name_tokens.h"
#include "pattern/layout_tokens.h"
#include "pattern/standard_tokens.h"
#include "pattern/token_handlers.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/pattern_check.h"
#include "quillet/thread_context.h"
#include "support/sample_event.h"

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
    // A null key matches none, as the expansion has it: "{a}{}" comes back as it stands.
    ExpectAll(enPatternKind::User,
              {{"a", F::Unknown, K, T::None, "", ""}, {"", F::Unknown, K, T::None, "", ""}},
              nullptr);
}

// A format spec that the value's conversion does not know writes nothing, and the check says so;
// a ":" anywhere in the tail carries the spec behind it, whatever stands before it.
TEST(PatternCheck, FormatSpecsAsTheWritersReadThem) {
    using F = enTokenFamily;
    using T = enTokenTail;
    ExpectAll(enPatternKind::Layout,
              {{"thread:8", F::Event, N, T::FormatSpec, "thread", ":8"},
               {"thread:-6", F::Event, N, T::FormatSpec, "thread", ":-6"},
               {"thread:", F::Event, N, T::FormatSpec, "thread", ":"},
               {"thread:e", F::Event, N, T::FormatSpec, "thread", ":e"},
               {"seriesNo:05", F::Event, N, T::FormatSpec, "seriesNo", ":05"},
               {"seriesNo:", F::Event, N, T::FormatSpec, "seriesNo", ":"},
               {"seriesNo:$", F::Event, N, T::FormatSpec, "seriesNo", ":$"},
               {"threadq:e", F::Event, N, T::FormatSpec, "thread", "q:e"},
               {"threadq:x", F::Event, W, T::FormatSpec, "thread", "q:x"},
               {"threadX", F::Event, W, T::DefaultText, "thread", "X"},
               {"thread:c", F::Event, W, T::FormatSpec, "thread", ":c"},
               {"seriesNo:f2", F::Event, W, T::FormatSpec, "seriesNo", ":f2"},
               {"level:", F::Event, W, T::FormatSpec, "level", ":"},
               {"levelq:-8", F::Event, W, T::FormatSpec, "level", "q:-8"},
               {"logger:e", F::Event, W, T::FormatSpec, "logger", ":e"},
               {"NDC:", F::Standard, W, T::FormatSpec, "NDC", ":"},
               {"NDCx", F::Standard, W, T::DefaultText, "NDC", "x"}});
}

// The spec is named where the engine reads it, and a token that writes nothing says why.
TEST(PatternCheck, SpecAndReason) {
    struct Row {
        const char* pattern;
        const char* spec;
        const char* about;  // a part of it
    } rows[] = {
        {"{threadq:x}", "x", "thread id"},
        {"{level:-8}", "-8", "level's name"},
        {"{thread:}", "", "conversion writes nothing"},
        {"{thread:8}", "8", "conversion writes nothing"},
        {"{level:-00000000008}", "", "cannot hold the tail"},
        {"{MDC:}", "", "no map"},
        {"{levle}", "", "no layout token"},
        {"{message}", "", "the framework appends the message"},
        {"{message:-40}", "", "the framework appends the message"},
        {"{Msg}", "", "the framework appends the message"},
        {"{location}", "", "no token writes the message or its location"},
    };
    for (const Row& row : rows) {
        const std::vector<PatternTokenInfo> tokens = Check(row.pattern, enPatternKind::Layout);
        ASSERT_EQ(1u, tokens.size()) << row.pattern;
        const std::string pattern(row.pattern);
        EXPECT_EQ(row.spec, pattern.substr(static_cast<std::size_t>(tokens[0].specStart),
                                           static_cast<std::size_t>(tokens[0].specLength)))
            << row.pattern;
        EXPECT_NE(std::string::npos, std::string(tokens[0].about).find(row.about)) << row.pattern;
    }
    // Only a layout is the prefix of a line.
    EXPECT_EQ(std::string::npos,
              std::string(Check("{message}", enPatternKind::FileName)[0].about).find("framework"));
}

// Where the tokens lie, the one left open included, and a list shorter than the pattern's.
// Each date part and fraction says what it writes, in the layout and (the date parts) in a
// file name alike.
TEST(PatternCheck, AboutEveryDatePartAndFraction) {
    const struct {
        const char* token;
        const char* about;
        bool inFileNames;
    } rows[] = {
        {"yyyy", "the year, four digits", true},
        {"MM", "the month, two digits", true},
        {"M", "the month", true},
        {"dd", "the day, two digits", true},
        {"d", "the day", true},
        {"HH", "the hour, two digits", true},
        {"mm", "the minute, two digits", true},
        {"ss", "the second, two digits", true},
        {"fff", "the milliseconds, blank-filled to three", false},
        {"ff", "the hundredths, blank-filled to two", false},
        {"f", "the tenths", false},
        {"FFF", "the milliseconds, three digits", false},
        {"FF", "the hundredths, two digits", false},
        {"F", "the tenths", false},
    };
    for (const auto& row : rows) {
        const std::string pattern = std::string("{") + row.token + "}";
        EXPECT_STREQ(row.about, Check(pattern.c_str(), enPatternKind::Layout)[0].about)
            << row.token;
        if (row.inFileNames) {
            EXPECT_STREQ(row.about, Check(pattern.c_str(), enPatternKind::FileName)[0].about)
                << row.token;
        }
    }
}

// Only a format spec has a position: every other token, a user token with any tail among
// them, gives 0 and 0 wherever it stands.
TEST(PatternCheck, SpecPositionOnlyForAFormatSpec) {
    const struct {
        enPatternKind kind;
        const char* pattern;
        int specStart;
        int specLength;
    } rows[] = {
        {enPatternKind::User, "Hi {name:-8}", 0, 0},
        {enPatternKind::User, "Hi {names}", 0, 0},
        {enPatternKind::User, "Hi {name}", 0, 0},
        {enPatternKind::Layout, "ab {level}", 0, 0},
        {enPatternKind::Layout, "ab {levelx}", 0, 0},
        {enPatternKind::Layout, "ab {level:-8}", 10, 2},
        {enPatternKind::FileName, "x{yyyy}", 0, 0},
    };
    for (const auto& row : rows) {
        const PatternTokenInfo info = Check(row.pattern, row.kind, "name")[0];
        EXPECT_EQ(row.specStart, info.specStart) << row.pattern;
        EXPECT_EQ(row.specLength, info.specLength) << row.pattern;
    }
}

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

// Every name of every table (and names that are none) with tails of every shape, held to
// what the handlers write: a token that the check says writes writes for some event and
// context, and one that it says writes nothing (or comes back) does so for all of them.
class PatternCheckSweep : public ::testing::Test {
  protected:
    PatternCheckSweep() {
        quillet_test::FillSampleEvent(m_events[0]);
        m_events[1].level = 70001;
        m_events[1].threadId = 0;
    }
    ~PatternCheckSweep() override { ClearContext(); }

    static void ClearContext() {
        Quillet::ThreadContext::Map::Clear();
        Quillet::ThreadContext::Stack::Clear();
        Quillet::GlobalContext::Map::Clear();
    }

    // A value under every key that the token can name: every ending of it.
    static void SetContext(std::string_view token) {
        for (std::size_t i = 0; i <= token.size(); ++i) {
            Quillet::ThreadContext::Map::Set(token.substr(i), "alice");
            Quillet::GlobalContext::Map::Set(token.substr(i), "eu-west");
        }
        Quillet::ThreadContext::Stack::Push("req-7");
    }

    // What the handler of `kind` writes for "{token}" under each event and context.
    std::vector<std::string> Expansions(enPatternKind kind, const std::string& token) {
        std::vector<std::string> results;
        const std::string pattern = "{" + token + "}";
        for (bool set : {false, true}) {
            ClearContext();
            if (set) SetContext(token);
            for (const Quillet::LoggingEvent& event : m_events) {
                char out[300];
                int n = 0;
                if (kind == enPatternKind::Layout) {
                    n = Quillet::PatternToString::Convert(
                        pattern.c_str(), out, sizeof out,
                        [&event](const char* t, int length, char* o, int room) {
                            return Quillet::Utility::OnToken_Layout(t, length, o, room, event);
                        });
                } else {
                    n = Quillet::Utility::OnToken_FileName(
                        token.data(), static_cast<int>(token.size()), out, sizeof out, &event.time);
                }
                results.emplace_back(out, static_cast<std::size_t>(n));
            }
        }
        ClearContext();
        return results;
    }

    Quillet::LoggingEvent m_events[2];
};

TEST_F(PatternCheckSweep, CheckAgreesWithTheExpansion) {
    std::vector<std::string> names = {"message", "location", "levle", "Level", "ProcessNam", "t"};
    auto add = [&names](const auto& rows) {
        for (const auto& row : rows)
            names.emplace_back(row.name);
    };
    add(Quillet::Tokens::kStandardTokens);
    add(Quillet::Tokens::kEventTokens);
    add(Quillet::Tokens::kDatePartTokens);
    add(Quillet::Tokens::kFractionTokens);
    add(Quillet::Tokens::kFileNameTokens);
    const char* const tails[] = {
        "",    ":",    ":8",   ":-6", ":e",   ":05", ":$",           "q:x",
        "q:e", "X",    "x",    ":x",  ":X08", ":d",  ":D3",          ":u",
        ":U",  ":c",   ":C",   ":f",  ":f2",  ":F",  ":i",           ":s",
        ":10", ":-10", ":+10", "0",   "1",    ":1",  ":user",        "::",
        "$",   "{",    "d:",   " :d", ":%",   "~",   ":-0000000008", ":-00000000008"};
    for (const std::string& name : names) {
        for (const char* tail : tails) {
            const std::string token = name + tail;
            const std::string braced = "{" + token + "}";
            for (const auto kind : {enPatternKind::Layout, enPatternKind::FileName}) {
                const PatternTokenInfo info = Check(braced.c_str(), kind)[0];
                const std::vector<std::string> written = Expansions(kind, token);
                const std::string nothing = kind == enPatternKind::Layout ? "" : braced;
                int writing = 0;
                for (const std::string& text : written)
                    writing += text != nothing ? 1 : 0;
                if (info.effect == enTokenEffect::Writes) {
                    EXPECT_GT(writing, 0)
                        << braced << " is said to write, in kind " << static_cast<int>(kind);
                } else {
                    EXPECT_EQ(writing, 0)
                        << braced << " is said to write nothing, in kind " << static_cast<int>(kind)
                        << "; it wrote '" << written[0] << "'";
                }
            }
            // A user pattern replaces exactly the tokens that begin with its key; a null key,
            // unlike the empty one, matches none.
            for (const char* key :
                 {"", "MDC", "level", "name", static_cast<const char*>(nullptr)}) {
                const PatternTokenInfo info = Check(braced.c_str(), enPatternKind::User, key)[0];
                const std::string text(
                    Quillet::Utility::UserPatternConvert(braced.c_str(), key, "V").View());
                EXPECT_EQ(info.effect == enTokenEffect::Writes ? "V" : braced, text)
                    << braced << " with key " << (key != nullptr ? key : "(null)");
            }
        }
    }
}

}  // namespace
