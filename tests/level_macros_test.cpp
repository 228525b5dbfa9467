// A host whose macros carry the level names (a -DDEBUG build, <windows.h>'s ERROR, another
// logging library's INFO or OFF) can include every public header, and keeps its macros.
#include <gtest/gtest.h>

#define ALL 1
#define VERBOSE 2
#define TRACE 3
#define DETAIL 4
#define DEBUG 5
#define INFO 6
#define NOTICE 7
#define WARN 8
#define ERROR 9
#define SEVERE 10
#define CRITICAL 11
#define ALERT 12
#define FATAL 13
#define EMERGENCY 14
#define OFF 15

#include <quillet/utility.h>

static_assert(ALL + VERBOSE + TRACE + DETAIL + DEBUG + INFO + NOTICE + WARN + ERROR + SEVERE +
                      CRITICAL + ALERT + FATAL + EMERGENCY + OFF ==
                  120,
              "the host's macros come back unchanged");

// The spelling that no such macro reaches: Quillet::Level::Error beside ERROR.
constexpr int kLevelSpellings[][2] = {
    {Quillet::Level::All, 100},         {Quillet::Level::Verbose, 10000},
    {Quillet::Level::Trace, 20000},     {Quillet::Level::Detail, 30000},
    {Quillet::Level::Debug, 40000},     {Quillet::Level::Info, 50000},
    {Quillet::Level::Notice, 60000},    {Quillet::Level::Warn, 70000},
    {Quillet::Level::Error, 80000},     {Quillet::Level::Severe, 90000},
    {Quillet::Level::Critical, 100000}, {Quillet::Level::Alert, 110000},
    {Quillet::Level::Fatal, 120000},    {Quillet::Level::Emergency, 130000},
    {Quillet::Level::Off, 320000},
};

TEST(LevelMacros, TheLevelsKeepTheirValuesBesideTheHostsMacros) {
    for (const auto& spelling : kLevelSpellings)
        EXPECT_EQ(spelling[0], spelling[1]);
    using Brontal::Utility::String::DString;
    EXPECT_EQ(Quillet::Utility::ToLogLevel(DString("debug", 5)), 40000);
    EXPECT_EQ(Quillet::Utility::ToLogLevel(DString("OFF", 3)), 320000);
    EXPECT_EQ(std::string_view(Quillet::Utility::LogLevelToName(120000)), "FATAL");
}
