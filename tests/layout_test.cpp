// The layout tokens over one log event.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/sample_event.h"
#include "support/scoped_zone.h"

#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "quillet/buffer_formatter.h"
#include "quillet/compiled_layout.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "support/allocation_counter.h"
#include "support/canary.h"

namespace {

using quillet_test::ScopedZone;

using Brontal::Utility::String::DString;
using Quillet::LoggingEvent;
using Quillet::ThreadContext;

constexpr const char* kBenchLayout =
    "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} {NDC} - ";

int Expand(const char* pattern, const LoggingEvent& event, char* out, int size) {
    const LoggingEvent* bound = &event;
    return Quillet::PatternToString::Convert(
        pattern, out, size, [bound](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_Layout(token, length, at, room, *bound);
        });
}

std::string Expand(const char* pattern, const LoggingEvent& event) {
    char out[256];
    const int n = Expand(pattern, event, out, sizeof out);
    EXPECT_EQ(static_cast<int>(std::strlen(out)), n) << pattern;
    return out;
}

// A WARN event of logger app.db on thread 6700 (1A2C) at 2024-03-05 04:03:02.007 UTC.
class Layout : public ::testing::Test {
  protected:
    Layout() : m_zone("UTC0") { quillet_test::FillSampleEvent(event); }
    void TearDown() override {
        ThreadContext::Map::Clear();
        ThreadContext::Stack::Clear();
    }

    ScopedZone m_zone;
    LoggingEvent event;
};

struct Case {
    const char* expected;
    const char* pattern;
};

void ExpectAll(const std::vector<Case>& cases, const LoggingEvent& event) {
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Expand(c.pattern, event)) << c.pattern;
}

TEST_F(Layout, ThreadLevelLoggerAndSeriesNumber) {
    ExpectAll({{"1A2C", "{thread}"},
               {"00001A2C", "{thread:X08}"},
               {"6700", "{thread:d}"},
               {"6700", "{threadX}"},
               {"WARN", "{level}"},
               {"W", "{level:1}"},
               {"WARN    ", "{level:-8}"},
               {"    WARN", "{level:+8}"},
               {"     WARN", "{level:9}"},
               {"WARN", "{level:-2}"},
               {"WARN  ", "{level:-06}"},
               {"W", "{level:10}"},
               {"app.db", "{logger}"},
               {"    app.db", "{logger:10}"},
               {"app.db    ", "{logger:-10}"},
               {"42", "{seriesNo}"},
               {"00042", "{seriesNo:d05}"},
               {"", "{Level}"},
               {"", "{Thread}"},
               {"", "{log}"},
               {"", "{unknown}"},
               {"", "{}"}},
              event);
    event.threadId = 5;
    EXPECT_EQ("0005", Expand("{thread}", event));
}

TEST_F(Layout, LevelsWithoutNameOrLetter) {
    event.level = Quillet::INFO;
    EXPECT_EQ(" ", Expand("{level:1}", event));
    event.level = 70001;
    ExpectAll({{"70001", "{level}"}, {"70001   ", "{level:-8}"}, {" ", "{level:1}"}}, event);
    event.level = -5;
    EXPECT_EQ("  -5", Expand("{level:4}", event));
}

// The level's fast path (one copy of a padded form) against the engine's text conversion of
// the name, for every named level, the tails that the fast path takes and one it leaves, and
// every room up to past the widest text.
TEST_F(Layout, PaddedLevelNamesEqualTheEngineAtEveryRoom) {
    std::vector<std::string> tails = {"", ":5", ":-10", ":9", ":-09", ":+009"};
    for (char digit = '0'; digit <= '9'; ++digit) {
        tails.push_back(std::string(":-") + digit);
        tails.push_back(std::string(":+") + digit);
    }
    for (const Quillet::Levels::LevelName& row : Quillet::Levels::kLevelNames) {
        event.level = row.level;
        const std::string name(row.name);
        for (const std::string& tail : tails) {
            const std::string token = "level" + tail;
            const std::string spec = "{$" + tail + "}";
            for (int room = 1; room <= 14; ++room) {
                char expected[16];
                const int expectedCount = Quillet::BufferFormatter{expected, expected, room}.Format(
                    spec.c_str(), name.c_str());
                quillet_test::CanaryBuffer buffer(room);
                const int n = Quillet::Utility::OnToken_Layout(
                    token.c_str(), static_cast<int>(token.size()), buffer.data(), room, event);
                ASSERT_TRUE(buffer.GuardsIntact()) << token << ' ' << room;
                EXPECT_EQ(std::string(expected), buffer.Text())
                    << name << ' ' << token << ' ' << room;
                EXPECT_EQ(expectedCount, n) << name << ' ' << token << ' ' << room;
            }
        }
    }
}

// A tail that is no width (a non-digit where a digit would stand) takes no width from that
// character: the level's name is what the engine makes of the tail, through the token and
// through a compiled layout.
TEST_F(Layout, LevelTailsWithANonDigitAreNoWidth) {
    const char* const tails[] = {":x", ":5a", ":-x", ":+q", ":a5", ":-5a", ":2x", ":-9z"};
    for (const Quillet::Levels::LevelName& row : Quillet::Levels::kLevelNames) {
        event.level = row.level;
        const std::string name(row.name);
        for (const char* tail : tails) {
            const std::string token = std::string("level") + tail;
            const std::string spec = std::string("{$") + tail + "}";
            char expected[128];
            Quillet::BufferFormatter{expected, expected, sizeof expected}.Format(spec.c_str(),
                                                                                 name.c_str());
            char out[128];
            Quillet::Utility::OnToken_Layout(token.c_str(), static_cast<int>(token.size()), out,
                                             sizeof out, event);
            EXPECT_STREQ(expected, out) << token << ' ' << name;
            const Quillet::CompiledLayout layout(("{" + token + "}").c_str());
            layout.Format(event, out, sizeof out);
            EXPECT_STREQ(expected, out) << "compiled " << token << ' ' << name;
        }
    }
}

// The thread id's zeros are part of its four digits: a room that cuts them keeps zeros.
TEST_F(Layout, ThreadIdCutByTheRoomKeepsItsZeros) {
    event.threadId = 5;
    const Quillet::CompiledLayout layout("{thread}");
    const char* const expected[] = {"", "0", "00", "000", "0005", "0005"};
    for (int room = 1; room <= 6; ++room) {
        quillet_test::CanaryBuffer buffer(room);
        Expand("{thread}", event, buffer.data(), room);
        EXPECT_EQ(expected[room - 1], buffer.Text()) << room;
        quillet_test::CanaryBuffer compiled(room);
        layout.Format(event, compiled.data(), room);
        EXPECT_EQ(expected[room - 1], compiled.Text()) << "compiled " << room;
        EXPECT_TRUE(buffer.GuardsIntact() && compiled.GuardsIntact()) << room;
    }
}

TEST_F(Layout, LoggerWithoutCharacters) {
    event.loggerName = DString();
    EXPECT_EQ("", Expand("{logger}", event));
    EXPECT_EQ("null", Expand("{logger:10}", event));
}

TEST_F(Layout, FractionsOfASecond) {
    const std::vector<Case> at7 = {
        {"  7", "{fff}"}, {"007", "{FFF}"}, {" 0", "{ff}"}, {"00", "{FF}"}, {"0", "{f}"},
        {"0", "{F}"},     {"", "{ffff}"},   {"", "{FFFF}"}, {"", "{fx}"},   {"", "{fF}"}};
    ExpectAll(at7, event);
    event.milliseconds = 987;
    ExpectAll({{"987", "{fff}"},
               {"987", "{FFF}"},
               {"98", "{ff}"},
               {"98", "{FF}"},
               {"9", "{f}"},
               {"9", "{F}"}},
              event);
}

TEST_F(Layout, DatePartsAndStandardTokens) {
    ThreadContext::Map::Set("user", "alice");
    ThreadContext::Stack::Push("req-7");
    ExpectAll({{"2024-03-05 04:03:02.007", "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF}"},
               {"3/5", "{M}/{d}"},
               {"alice req-7\t", "{MDC:user} {NDC}{tab}"},
               {"", "{MDC:nobody}"}},
              event);
}

TEST_F(Layout, TailsBeyondTheSpecTemplateAndUnclosedTokens) {
    ExpectAll({{"app.db    ", "{logger:-0000000010}"},
               {"", "{logger:-00000000000010}"},
               {"x app.db", "x {logger"},
               {"x WARN  ", "x {level:-6"}},
              event);
}

TEST_F(Layout, StaysInsideEveryBufferSize) {
    ThreadContext::Stack::Push("req-7");
    const std::string full = "2024-03-05 04:03:02.007 [1A2C] WARN     app.db req-7 - ";
    EXPECT_EQ(full, Expand(kBenchLayout, event));
    for (int size = 1; size <= static_cast<int>(full.size()) + 3; ++size) {
        quillet_test::CanaryBuffer buffer(size);
        const int n = Expand(kBenchLayout, event, buffer.data(), size);
        ASSERT_TRUE(buffer.GuardsIntact()) << size;
        ASSERT_TRUE(buffer.TerminatedInside()) << size;
        EXPECT_EQ(full.substr(0, static_cast<std::size_t>(size - 1)), buffer.Text()) << size;
        EXPECT_EQ(static_cast<int>(buffer.Text().size()), n) << size;
    }
}

TEST_F(Layout, ConvertAllocatesNothing) {
    ThreadContext::Stack::Push("req-7");
    char out[256];
    Expand(kBenchLayout, event, out, sizeof out);  // first use builds the level names
    quillet_test::AllocationCounter allocations;
    Expand(kBenchLayout, event, out, sizeof out);
    EXPECT_EQ(0, allocations.Count());
}

TEST_F(Layout, ThreadsSeeOnlyTheirOwnContext) {
    constexpr int kThreads = 8;
    std::vector<std::string> mismatches(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &mismatches, this] {
            const std::string user = "user" + std::to_string(t);
            const std::string request = "req-" + std::to_string(t);
            ThreadContext::Map::Set("user", user);
            ThreadContext::Stack::Push(request);
            const std::string expected = "WARN " + user + " " + request;
            for (int i = 0; i < 2000; ++i) {
                const std::string line = Expand("{level} {MDC:user} {NDC}", event);
                if (line != expected) mismatches[t] = line;
            }
            ThreadContext::Map::Clear();
            ThreadContext::Stack::Clear();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ("", mismatches[t]) << t;
}

// The direct writers of the date parts, fractions and thread id write what printf writes for
// the engine's templates, at every room.
TEST(TokenWriters, EqualPrintfAndStayInsideTheRoom) {
    const int values[] = {0,
                          5,
                          9,
                          10,
                          42,
                          99,
                          100,
                          999,
                          1000,
                          2024,
                          9999,
                          10000,
                          65535,
                          123456789,
                          -1,
                          -42,
                          -2147483647 - 1,
                          2147483647};
    struct Format {
        int width;
        bool zeroFill;
        const char* print;
    };
    const Format formats[] = {{0, false, "%d"},  {1, false, "%1d"}, {2, false, "%2d"},
                              {3, false, "%3d"}, {1, true, "%01d"}, {2, true, "%02d"},
                              {3, true, "%03d"}, {4, true, "%04d"}};
    for (int value : values) {
        for (const Format& format : formats) {
            char expected[32];
            std::snprintf(expected, sizeof expected, format.print, value);
            for (int room = 0; room <= 14; ++room) {
                if (room == 0) continue;
                quillet_test::CanaryBuffer buffer(room);
                Quillet::detail::BoundedOut out =
                    Quillet::detail::BoundedOut::Over(buffer.data(), room);
                Quillet::detail::WriteDecimal(out, static_cast<std::uint32_t>(value), true,
                                              {format.width, format.zeroFill});
                const int n = out.Finish();
                ASSERT_TRUE(buffer.GuardsIntact()) << value << format.print << room;
                const std::string head = std::string(expected).substr(0, room - 1);
                EXPECT_EQ(head, buffer.Text()) << value << ' ' << format.print << ' ' << room;
                EXPECT_EQ(static_cast<int>(head.size()), n);
            }
        }
        char hex[16];
        std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(value));
        char text[16];
        Quillet::detail::BoundedOut out = Quillet::detail::BoundedOut::Over(text, sizeof text);
        Quillet::detail::WriteHex(out, static_cast<std::uint32_t>(value), true, {4, true});
        EXPECT_EQ(static_cast<int>(std::strlen(hex)), out.Finish());
        EXPECT_STREQ(hex, text);
    }
}

}  // namespace
