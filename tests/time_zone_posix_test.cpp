// Local time is kept per thread for the second it was converted for. Whatever way the process
// changes its time zone (followed by tzset), the next layout expansion and the next diagnostic
// line give the zone then in force, even for the same moment and within the same second.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <list>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "quillet/compiled_layout.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "support/unique_name.h"

namespace {

constexpr Quillet::Int64 kMoment = 1709611382;  // 2024-03-05 04:03:02 UTC

// putenv keeps the very string it is given, so every string handed to it lives on.
char* Kept(const std::string& text) {
    static std::list<std::string> kept;
    return kept.emplace_back(text).data();
}

int HourOf(Quillet::Int64 moment) {
    const std::time_t t = static_cast<std::time_t>(moment);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour;
}

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

std::string ExpandedHour(Quillet::Int64 moment) {
    Quillet::LoggingEvent event;
    event.time = moment;
    char out[16];
    Quillet::PatternToString::Convert(
        "{HH}", out, sizeof out, [&event](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
        });
    return out;
}

std::string Formatted(const Quillet::CompiledLayout& layout, Quillet::Int64 moment) {
    Quillet::LoggingEvent event;
    event.time = moment;
    char out[16];
    layout.Format(event, out, sizeof out);
    return out;
}

// One compiled layout for the whole process, made before any zone change: it must follow
// each change as Convert does.
std::string CompiledHour(Quillet::Int64 moment) {
    static const Quillet::CompiledLayout layout("{HH}");
    return Formatted(layout, moment);
}

// The same with the hour in a run of fixed-width tokens, whose text a thread keeps between
// lines: the hour's two digits.
std::string CompiledHourInBlock(Quillet::Int64 moment) {
    static const Quillet::CompiledLayout layout("{HH}:{mm}");
    return Formatted(layout, moment).substr(0, 2);
}

// Puts the environment and the zone back as they were.
class ZoneChange : public testing::Test {
  protected:
    void SetUp() override {
        m_table = environ;
        if (const char* zone = std::getenv("TZ")) m_zone = zone;
    }
    void TearDown() override {
        environ = m_table;
        if (m_zone) {
            setenv("TZ", m_zone->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

    // The expansion of the kept moment gives the hour of the zone in force; returns it.
    int ExpectExpansionFollowsZone(const char* stage) {
        const int hour = HourOf(kMoment);
        EXPECT_EQ(TwoDigits(hour), ExpandedHour(kMoment)) << stage;
        EXPECT_EQ(TwoDigits(hour), CompiledHour(kMoment)) << stage << " (compiled)";
        EXPECT_EQ(TwoDigits(hour), CompiledHourInBlock(kMoment)) << stage << " (compiled block)";
        return hour;
    }

  private:
    char** m_table = nullptr;
    std::optional<std::string> m_zone;
};

struct Change {
    const char* name;
    void (*before)();
    void (*change)();
};

char gEditedZone[] = "TZ=UTC-8";

const Change kChanges[] = {
    {"setenv replaces the value", [] { setenv("TZ", "UTC-8", 1); },
     [] { setenv("TZ", "UTC+5", 1); }},
    {"putenv puts another string", [] { setenv("TZ", "UTC-8", 1); },
     [] { putenv(Kept("TZ=UTC-3")); }},
    {"the string given to putenv is edited", [] { putenv(gEditedZone); },
     [] { std::memcpy(gEditedZone + 3, "UTC+7", 6); }},
    {"unsetenv falls back to the system's zone", [] { setenv("TZ", "UTC-8", 1); },
     [] { unsetenv("TZ"); }},
    {"setenv where there was none", [] { setenv("TZ", "UTC-8", 1), unsetenv("TZ"); },
     [] { setenv("TZ", "UTC-11", 1); }},
    {"another variable goes, then the zone changes",
     [] { setenv("TZ", "UTC-8", 1), setenv("QUILLET_ZONE_TEST", "1", 1); },
     [] { unsetenv("QUILLET_ZONE_TEST"), setenv("TZ", "UTC+2", 1); }},
    {"the whole environment is replaced", [] { setenv("TZ", "UTC-8", 1); },
     [] {
         static char* table[] = {Kept("TZ=UTC-6"), nullptr};
         environ = table;
     }},
};

TEST_F(ZoneChange, SameMomentGivesEachZonesHour) {
    for (const Change& c : kChanges) {
        c.before();
        tzset();
        const int before = ExpectExpansionFollowsZone(c.name);
        Quillet::os::ZoneSetting setting;
        Quillet::os::ReadZoneSetting(setting);
        EXPECT_TRUE(Quillet::os::ZoneSettingUnchanged(setting)) << c.name;

        c.change();
        tzset();
        EXPECT_FALSE(Quillet::os::ZoneSettingUnchanged(setting)) << c.name;
        const int after = ExpectExpansionFollowsZone(c.name);
        EXPECT_NE(before, after) << c.name << ": the zones must differ for the case to count";
        TearDown();
        SetUp();
    }
}

// A new value that tzset applies only later: the expansion in between may still show the
// old zone (that is the runtime's choice), the one after tzset must show the new one.
TEST_F(ZoneChange, ValueAppliedLaterByTzset) {
    setenv("TZ", "UTC-8", 1);
    tzset();
    const int before = ExpectExpansionFollowsZone("before");
    setenv("TZ", "UTC+5", 1);
    ExpectExpansionFollowsZone("set, not yet applied");
    tzset();
    EXPECT_NE(before, ExpectExpansionFollowsZone("applied"));
}

// The hour of a line written now: the line's own hour lies between the hours read just
// before and just after it was written.
class LogLineZone : public ZoneChange {
  protected:
    void SetUp() override {
        ZoneChange::SetUp();
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("quillet-zone-" + UniqueNameSuffix() + ".log");
        Quillet::LogLog::Close();
        ASSERT_TRUE(Quillet::LogLog::Open(m_path.string().c_str()));
    }
    void TearDown() override {
        Quillet::LogLog::Close();
        std::filesystem::remove(m_path);
        ZoneChange::TearDown();
    }

    void ExpectLineHourOfZone(const char* stage) {
        const int first = HourOf(std::time(nullptr));
        Quillet::LogLog::Write(Quillet::WARN, "{$}", stage);
        const int last = HourOf(std::time(nullptr));
        const std::string line = LastLine();
        ASSERT_GE(line.size(), 13u) << stage;
        const int hour = std::stoi(line.substr(11, 2));
        EXPECT_TRUE(hour == first || hour == last) << stage << ": " << line;
    }

  private:
    std::string LastLine() const {
        std::FILE* file = std::fopen(m_path.string().c_str(), "rb");
        std::string content;
        char chunk[4096];
        for (std::size_t n; file && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            content.append(chunk, n);
        if (file) std::fclose(file);
        const std::size_t end = content.rfind("\r\n");
        const std::size_t start = end == std::string::npos ? end : content.rfind("\r\n", end - 1);
        return start == std::string::npos ? std::string()
                                          : content.substr(start + 2, end - start - 2);
    }

    std::filesystem::path m_path;
};

TEST_F(LogLineZone, LinesOfOneSecondFollowAZoneChange) {
    setenv("TZ", "UTC-8", 1);
    tzset();
    ExpectLineHourOfZone("east");
    setenv("TZ", "UTC+5", 1);
    tzset();
    ExpectLineHourOfZone("west");
    setenv("TZ", "UTC-8", 1);
    tzset();
    ExpectLineHourOfZone("east again");
}

}  // namespace
