// A Windows host includes <windows.h> first, whose ERROR is a macro (0): the levels are written
// Quillet::Level::Error there, and ERROR stays the host's.
#include <windows.h>

#include <string_view>

#include <gtest/gtest.h>

#include <quillet/utility.h>

static_assert(ERROR == 0, "<windows.h>'s ERROR comes back unchanged");
static_assert(Quillet::Level::Error == 80000 && Quillet::Level::Warn == 70000);

TEST(LevelsAfterWindowsHeader, TheLevelSpellingNamesTheLevels) {
    EXPECT_EQ(std::string_view(Quillet::Utility::LogLevelToName(Quillet::Level::Error)), "ERROR");
    EXPECT_EQ(Quillet::Utility::LogLevelToChar(Quillet::Level::Emergency), 'Y');
    Quillet::LoggingEvent event;
    event.level = Quillet::Level::Error;
    char line[16];
    const Quillet::CompiledLayout layout("{level:1} {level}");
    layout.Format(event, line, sizeof line);
    EXPECT_STREQ(line, "E ERROR");
}
