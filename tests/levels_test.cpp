// Log levels: names, letters and the reading of level texts.
#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "levels_time/level_names.h"
#include "quillet/compiled_layout.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"

#pragma push_macro("ERROR")
#undef ERROR

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Quillet::Utility::LogLevelToChar;
using Quillet::Utility::LogLevelToName;
using Quillet::Utility::ToLogLevel;

using Quillet::Levels::kLevelNames;
using Quillet::Levels::LevelName;

// The levels as they were first published. Each stays a row of the table, under its name and
// with its letter, whatever levels join it.
const LevelName kPublishedScale[] = {
    {Quillet::VERBOSE, "VERBOSE", ' '},     {Quillet::TRACE, "TRACE", ' '},
    {Quillet::DETAIL, "DETAIL", ' '},       {Quillet::DEBUG, "DEBUG", ' '},
    {Quillet::INFO, "INFO", ' '},           {Quillet::NOTICE, "NOTICE", ' '},
    {Quillet::WARN, "WARN", 'W'},           {Quillet::ERROR, "ERROR", 'E'},
    {Quillet::SEVERE, "SEVERE", 'S'},       {Quillet::CRITICAL, "CRITICAL", 'C'},
    {Quillet::ALERT, "ALERT", 'A'},         {Quillet::FATAL, "FATAL", 'F'},
    {Quillet::EMERGENCY, "EMERGENCY", 'Y'}, {Quillet::OFF, "OFF", ' '},
};

// Values without a name: ALL (100) among them, the ends of int, and the neighbours of every
// row that are no row themselves.
std::vector<int> UnnamedValues() {
    std::vector<int> values = {Quillet::ALL, 0, -5, 5000, -10000, 2147483647, -2147483647 - 1};
    for (const LevelName& row : kLevelNames) {
        for (int neighbour : {row.level - 1, row.level + 1, row.level + 5000, -row.level}) {
            if (Quillet::Levels::IndexOf(neighbour) < 0) values.push_back(neighbour);
        }
    }
    return values;
}

// Copies the name, so a comparison does not depend on how long the returned text stays unchanged.
std::string Name(int level) {
    return std::string(std::string_view(LogLevelToName(level)));
}

// Passes the length explicitly as an int, so texts must stay below INT_MAX characters.
DString Text(std::string_view text) {
    return DString(StringView_Base<char>(text.data(), static_cast<int>(text.size())));
}

// Runs first in this program: many threads make the first call at once, and each sees every
// name complete.
TEST(Levels, ConcurrentFirstCallsAllGetTheNames) {
    constexpr int kThreads = 16;
    std::atomic<int> ready{0};
    std::vector<int> wrong(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &wrong, &ready] {
            ready.fetch_add(1);
            while (ready.load() < kThreads)
                std::this_thread::yield();
            for (int round = 0; round < 200; ++round) {
                for (const LevelName& row : kLevelNames) {
                    if (Name(row.level) != row.name) ++wrong[t];
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(0, wrong[t]) << t;
}

TEST(Levels, EveryRowGivesItsNameAndLetterAndReadsBack) {
    for (const LevelName& row : kLevelNames) {
        EXPECT_EQ(row.name, Name(row.level)) << row.level;
        EXPECT_EQ(row.letter, LogLevelToChar(row.level)) << row.level;
        EXPECT_EQ(row.level, ToLogLevel(LogLevelToName(row.level))) << row.level;
    }
}

TEST(Levels, ThePublishedLevelsKeepTheirRows) {
    for (const LevelName& published : kPublishedScale) {
        const int index = Quillet::Levels::IndexOf(published.level);
        ASSERT_GE(index, 0) << published.level;
        EXPECT_EQ(published.name, kLevelNames[index].name) << published.level;
        EXPECT_EQ(published.letter, kLevelNames[index].letter) << published.level;
    }
}

// The match is exact: a value without a name is its decimal text and has no letter.
TEST(Levels, ValuesWithoutANameGiveTheirDecimalTextAndABlank) {
    for (const int value : UnnamedValues()) {
        EXPECT_EQ(std::to_string(value), Name(value));
        EXPECT_EQ(' ', LogLevelToChar(value)) << value;
        EXPECT_EQ(-1, Quillet::Levels::IndexOf(value)) << value;
    }
    EXPECT_EQ(100, ToLogLevel(LogLevelToName(Quillet::ALL)));
}

struct Reading {
    int expected;
    const char* text;
};

TEST(Levels, ToLogLevelTrimsIgnoresCaseAndReadsPositiveNumbers) {
    // A name must match whole once the outer white space is gone, so "WARN ING" and "ALLx" give 0.
    // "warning" is a second spelling of WARN. Numbers need not belong to a constant: " 123 " gives
    // 123.
    const Reading readings[] = {
        {70000, " warning "},
        {70000, "Warn"},
        {70000, "WARN"},
        {100, "all"},
        {320000, "Off"},
        {130000, "\temergency\n"},
        {70000, "70000"},
        {123, " 123 "},
        {0, "0"},
        {0, "-7"},
        {0, ""},
        {0, "   "},
        {0, "LOUD"},
        {0, "WARN ING"},
        {0, "ALLx"},
        {80000, "error"},
    };
    for (const Reading& r : readings) {
        EXPECT_EQ(r.expected, ToLogLevel(Text(r.text))) << '"' << r.text << '"';
    }
}

TEST(Levels, ToLogLevelLeavesTheCallersStringAlone) {
    // Trimming or changing case in place would leave "warn" or " WARN " behind, which the second
    // check would notice.
    const DString text = Text(" warn ");
    EXPECT_EQ(70000, ToLogLevel(text));
    EXPECT_EQ(" warn ", std::string_view(text));
}

// The layout tokens take names from the table as it stands, found by a search: it must give
// the very names of the constants, and nothing for every level without one.
TEST(Levels, LayoutNamesAgreeWithTheNameConstants) {
    std::vector<int> values = UnnamedValues();
    for (const LevelName& row : kLevelNames)
        values.push_back(row.level);
    for (int value : values) {
        const Quillet::Levels::LevelText text = Quillet::Levels::NameTextOf(value);
        const DString* name = Quillet::Levels::NameOf(value);
        ASSERT_EQ(name == nullptr, text.text == nullptr) << value;
        if (name != nullptr) {
            EXPECT_EQ(std::string_view(*name),
                      std::string_view(text.text, static_cast<std::size_t>(text.length)))
                << value;
        }
    }
}

// Levels below the table's first row, between its rows and past its last have no name in any
// reader: the name is the decimal text and the letter a blank, and no reader looks at a row
// before the first one (AddressSanitizer holds that in its build).
TEST(Levels, LevelsOutsideTheTableHaveNoNameInAnyReader) {
    const int levels[] = {-2147483647 - 1, -10000, -1,     0,     1, 99, 9999,
                          10001,           69999,  319999, 320001};
    Quillet::LoggingEvent event;
    const Quillet::CompiledLayout layout("{level}|{level:-8}|{level:1}");
    for (const int level : levels) {
        const std::string decimal = std::to_string(level);
        EXPECT_EQ(Name(level), decimal);
        EXPECT_EQ(LogLevelToChar(level), ' ') << level;
        EXPECT_EQ(Quillet::Levels::NameTextOf(level).text, nullptr) << level;
        event.level = level;
        char padded[16];
        std::snprintf(padded, sizeof padded, "%-8d", level);
        const std::string expected = decimal + "|" + padded + "| ";
        char out[64];
        Quillet::PatternToString::Convert(
            "{level}|{level:-8}|{level:1}", out, sizeof out,
            [&event](const char* token, int length, char* at, int room) {
                return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
            });
        EXPECT_EQ(std::string(out), expected);
        layout.Format(event, out, sizeof out);
        EXPECT_EQ(std::string(out), expected) << "compiled";
    }
}

}  // namespace

#pragma pop_macro("ERROR")
