// A compiled layout writes what Convert writes with the layout handler: the same bytes, the
// same count, the same bytes left alone behind the NUL, for every room.
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "quillet/compiled_layout.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "support/sample_event.h"
#include "support/scoped_zone.h"

namespace {

using Brontal::Utility::String::DString;
using Quillet::CompiledLayout;
using Quillet::LoggingEvent;

constexpr unsigned char kFill = 0xA5;

int Convert(const char* pattern, const LoggingEvent& event, char* out, int size) {
    return Quillet::PatternToString::Convert(
        pattern, out, size, [&event](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
        });
}

struct Written {
    int count;
    std::string bytes;  // the whole buffer, bytes behind the NUL included
};

template <class Expand>
Written Run(int size, Expand expand) {
    std::string buffer(static_cast<std::size_t>(size > 0 ? size : 0) + 8, static_cast<char>(kFill));
    const int count = expand(buffer.data(), size);
    return {count, buffer};
}

// Every room from -1 up to two bytes more than the whole line needs.
void ExpectSameAsConvert(const CompiledLayout& layout, const std::string& pattern,
                         const LoggingEvent& event) {
    const int full = Run(4096, [&](char* out, int size) {
                         return Convert(pattern.c_str(), event, out, size);
                     }).count;
    for (int size = -1; size <= full + 2; ++size) {
        const Written expected = Run(
            size, [&](char* out, int room) { return Convert(pattern.c_str(), event, out, room); });
        const Written actual =
            Run(size, [&](char* out, int room) { return layout.Format(event, out, room); });
        ASSERT_EQ(expected.count, actual.count) << "[" << pattern << "] room " << size;
        ASSERT_EQ(expected.bytes, actual.bytes) << "[" << pattern << "] room " << size;
        const std::size_t untouched = size > 0 ? static_cast<std::size_t>(actual.count) + 1 : 0;
        ASSERT_EQ(std::string(actual.bytes.size() - untouched, static_cast<char>(kFill)),
                  actual.bytes.substr(untouched))
            << "[" << pattern << "] room " << size;
    }
}

class CompiledLayoutTest : public ::testing::Test {
  protected:
    CompiledLayoutTest() : m_zone("UTC0") { quillet_test::FillSampleEvent(event); }
    void TearDown() override {
        Quillet::ThreadContext::Map::Clear();
        Quillet::ThreadContext::Stack::Clear();
        Quillet::GlobalContext::Map::Clear();
    }

    quillet_test::ScopedZone m_zone;
    LoggingEvent event;
};

const char* const kOddPatterns[] = {
    "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} - ",
    "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} {MDC:user} {NDC} - ",
    "{level:10}|{level:1}|{level:1x}|{level}|{level:+8}|{level:-06}|{level:d}|{levelx}",
    "{level:-0000000008}|{level:-00000000008}",  // tails of 12 and 13 characters
    "{level:8}|{level:-09}|{level:+009}|{level:9}|{level:-}|{level:+}",
    "{thread:X0000000008}|{thread:X00000000008}|{thread:d}|{threadX}",
    "{logger:-0000000010}|{logger:-00000000010}|{logger:10}|{loggerx}",
    "{NDC:-0000000010}|{NDC:-00000000010}|{NDC:10}|{NDCx}|{NDC}",
    "{seriesNo:d0000000005}|{seriesNo:d00000000005}|{seriesNo}",
    "{tab}",
    "a{tab}",
    "{tab}{tab}b{tabs}{tab:2}",
    "{F}|{FF}|{FFF}|{FFFF}|{f}|{ff}|{fff}|{ffff}|{fx}|{fF}",
    "{M}{d}{yy}{y}{YYYY}{H}{m}{s}{hh}{DD}{yyyyy}",
    "{levle}{yyy}{}{Level}{Thread}{log}x{unknown}y",
    "{MDC:user}{MDC}{MDC:}{GlobalMap:colour}{GlobalMap}{GlobalMap:}{ProcessID}{ProcessIDx}",
    "a}b{a{b}c}",
    "abc{level",
    "{",
    "x{",
    "{level:-8",
    "{logger",
    "{MDC:user",
    "{NDC:10",
    "",
    "literal text only",
};

TEST_F(CompiledLayoutTest, OddCasesEqualConvertAtEveryRoom) {
    Quillet::ThreadContext::Map::Set("user", "alice");
    Quillet::ThreadContext::Stack::Push("req-7");
    Quillet::GlobalContext::Map::Set("colour", "blue");
    for (const char* pattern : kOddPatterns) {
        const CompiledLayout layout(pattern);
        ExpectSameAsConvert(layout, pattern, event);
    }
}

// Levels without a name or letter, a logger without characters, milliseconds beyond 999,
// an empty context and a context value longer than any buffer of the handlers.
TEST_F(CompiledLayoutTest, OddEventsEqualConvertAtEveryRoom) {
    const std::string longValue(300, 'v');
    const std::string pattern =
        kOddPatterns[1] + std::string("{level:1}|{level}|{logger:10}|") + kOddPatterns[11];
    const CompiledLayout layout(pattern.c_str());
    for (int level : {70001, -5, 0, int{Quillet::INFO}, int{Quillet::EMERGENCY}}) {
        event.level = level;
        ExpectSameAsConvert(layout, pattern, event);
    }
    event.loggerName = DString();
    event.milliseconds = 65535;
    event.threadId = 0xFFFFFFFFu;
    ExpectSameAsConvert(layout, pattern, event);
    Quillet::ThreadContext::Map::Set("user", longValue);
    Quillet::ThreadContext::Stack::Push(longValue);
    ExpectSameAsConvert(layout, pattern, event);
}

TEST_F(CompiledLayoutTest, NullPatternIsTheEmptyOne) {
    const CompiledLayout layout(nullptr);
    EXPECT_STREQ("", layout.Pattern());
    ExpectSameAsConvert(layout, "", event);
}

// The layout keeps its own copy: editing or freeing the caller's text changes nothing.
TEST_F(CompiledLayoutTest, PatternEditedAfterCompilingIsNotSeen) {
    std::string text = "{level}-{logger}";
    const CompiledLayout layout(text.c_str());
    text[1] = 'X';
    text.replace(8, 8, "{thread}");
    ExpectSameAsConvert(layout, "{level}-{logger}", event);
    EXPECT_STREQ("{level}-{logger}", layout.Pattern());
}

TEST_F(CompiledLayoutTest, CopiesAndMovesKeepThePattern) {
    CompiledLayout original("[{level}] {logger}");
    CompiledLayout copy(original);
    CompiledLayout assigned("{thread}");
    assigned = copy;
    CompiledLayout moved(std::move(original));
    ExpectSameAsConvert(copy, "[{level}] {logger}", event);
    ExpectSameAsConvert(assigned, "[{level}] {logger}", event);
    ExpectSameAsConvert(moved, "[{level}] {logger}", event);
    ExpectSameAsConvert(original, "", event);  // NOLINT(bugprone-use-after-move)
    original = std::move(moved);
    ExpectSameAsConvert(original, "[{level}] {logger}", event);
}

TEST_F(CompiledLayoutTest, CountsTheTokensThatWriteNothing) {
    const CompiledLayout layout("{levle} {level} {yyy} {MDC:} {MDC:user} {level:-00000000008}");
    EXPECT_EQ(6, layout.TokenCount());
    EXPECT_EQ(4, layout.UnknownTokenCount());
    EXPECT_EQ(0, CompiledLayout(kOddPatterns[1]).UnknownTokenCount());
    // Known names whose format spec the value's conversion does not know.
    EXPECT_EQ(2, CompiledLayout("{thread:8}{seriesNo:} {thread:x}").UnknownTokenCount());
}

// One object from many threads at once, each with its own context, each line equal to the
// thread's own Convert.
TEST_F(CompiledLayoutTest, OneLayoutFormatsFromManyThreadsAtOnce) {
    const CompiledLayout layout(kOddPatterns[1]);
    constexpr int kThreads = 8;
    constexpr int kLines = 2000;
    std::vector<int> mismatches(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Quillet::ThreadContext::Map::Set("user", "user-" + std::to_string(t));
            Quillet::ThreadContext::Stack::Push("req-" + std::to_string(t));
            LoggingEvent own = event;
            own.threadId = static_cast<Quillet::ULong>(t);
            for (int i = 0; i < kLines; ++i) {
                own.time = event.time + i / 100;
                own.milliseconds = static_cast<unsigned short>(i % 1000);
                char expected[256];
                char actual[256];
                const int size = 40 + i % 80;
                const int n = Convert(kOddPatterns[1], own, expected, size);
                if (layout.Format(own, actual, size) != n ||
                    std::memcmp(expected, actual, static_cast<std::size_t>(n) + 1) != 0) {
                    ++mismatches[static_cast<std::size_t>(t)];
                }
            }
            Quillet::ThreadContext::Map::Clear();
            Quillet::ThreadContext::Stack::Clear();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::vector<int>(kThreads, 0), mismatches);
}

// A thread's first line: its cached local time holds nothing yet, so a date token outside a
// block of date parts refreshes it before reading it.
TEST_F(CompiledLayoutTest, DatePartsOnAFreshThreadShowTheEventsTime) {
    const struct {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"{d}/{M}", "5/3"},
        {"{M}", "3"},
        {"{HH}h", "04h"},
        {"{yyyy}:{mm}", "2024:03"},
        {"[{level}] {ss}", "[WARN] 02"},
    };
    for (const auto& c : cases) {
        const CompiledLayout layout(c.pattern);
        std::string written;
        std::thread fresh([&] {
            char out[64];
            const int n = layout.Format(event, out, sizeof out);
            written.assign(out, static_cast<std::size_t>(n > 0 ? n : 0));
        });
        fresh.join();
        EXPECT_EQ(written, c.expected) << c.pattern;
    }
}

}  // namespace
