// Local date and time in a fixed zone, eight hours east of UTC.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/scoped_zone.h"

#include "platform/os.h"
#include "quillet/date_time.h"

using Quillet::DateTime;
using Quillet::Int64;

namespace {

using quillet_test::ScopedZone;

constexpr long long kTicksPerSecond = 10'000'000;

DateTime::TimePoint PointAt(long long ticks) {
    return DateTime::TimePoint(DateTime::TimePoint::duration(ticks));
}

DateTime::TimePoint PointAt(Int64 seconds, int milliseconds) {
    return PointAt(seconds * kTicksPerSecond + milliseconds * 10'000LL);
}

std::string Text(const DateTime::TimePoint& point) {
    return std::string(std::string_view(Quillet::Utility::toYMDHMS(point)));
}

class LocalTime : public testing::Test {
  private:
    ScopedZone m_zone{"UTC-8"};
};

void ExpectSameFields(const std::tm& actual, const std::tm& expected) {
    EXPECT_EQ(actual.tm_sec, expected.tm_sec);
    EXPECT_EQ(actual.tm_min, expected.tm_min);
    EXPECT_EQ(actual.tm_hour, expected.tm_hour);
    EXPECT_EQ(actual.tm_mday, expected.tm_mday);
    EXPECT_EQ(actual.tm_mon, expected.tm_mon);
    EXPECT_EQ(actual.tm_year, expected.tm_year);
    EXPECT_EQ(actual.tm_wday, expected.tm_wday);
    EXPECT_EQ(actual.tm_yday, expected.tm_yday);
    EXPECT_EQ(actual.tm_isdst, expected.tm_isdst);
}

}  // namespace

TEST_F(LocalTime, MomentZeroIsEightInTheMorning) {
    const Int64 zero = 0;
    std::tm expected{};
    expected.tm_hour = 8;
    expected.tm_mday = 1;
    expected.tm_year = 70;
    expected.tm_wday = 4;  // a Thursday
    ExpectSameFields(DateTime::From(&zero), expected);
    ExpectSameFields(DateTime::From(PointAt(0)), expected);
    // Truncation toward zero: less than a second before 1970 is still second 0.
    ExpectSameFields(DateTime::From(PointAt(-1)), expected);
    ExpectSameFields(DateTime::From(PointAt(-(kTicksPerSecond - 1))), expected);
    EXPECT_EQ(Text(PointAt(-1)), "1970-01-01 08:00:00");
}

TEST_F(LocalTime, TextIsZeroPaddedAndDropsTheFraction) {
    struct Case {
        Int64 seconds;
        int milliseconds;
        const char* expected;
    };
    const Case cases[] = {
        {1705972051, 0, "2024-01-23 09:07:31"}, {1705972051, 999, "2024-01-23 09:07:31"},
        {1709582582, 0, "2024-03-05 04:03:02"}, {1732369559, 500, "2024-11-23 21:45:59"},
        {951753600, 0, "2000-02-29 00:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(PointAt(c.seconds, c.milliseconds)), c.expected);
    }
}

TEST_F(LocalTime, TextShowsTheFieldsOfFrom) {
    const Int64 moments[] = {0, 86399, 1709582582, 1735660799, 4102444800, 32503593599};
    for (Int64 seconds : moments) {
        const DateTime::TimePoint point = PointAt(seconds, 250);
        const DateTime::_DateTime_Detail local = DateTime::From(point);
        ExpectSameFields(local, DateTime::From(&seconds));
        char expected[64];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d %02d:%02d:%02d",
                      local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
        EXPECT_EQ(Text(point), expected) << seconds;
    }
}

TEST_F(LocalTime, NowIsTheCurrentSecond) {
    Int64 before = Quillet::os::NowSeconds();
    const DateTime::_DateTime_Detail now = DateTime::Now();
    Int64 after = Quillet::os::NowSeconds();
    const DateTime::_DateTime_Detail atBefore = DateTime::From(&before);
    const DateTime::_DateTime_Detail atAfter = DateTime::From(&after);
    const bool matches = (now.tm_sec == atBefore.tm_sec && now.tm_min == atBefore.tm_min) ||
                         (now.tm_sec == atAfter.tm_sec && now.tm_min == atAfter.tm_min);
    EXPECT_TRUE(matches);
}

TEST_F(LocalTime, RefusedMomentLeavesTheFieldsZero) {
    const Int64 refused = std::numeric_limits<Int64>::max();
    ExpectSameFields(DateTime::From(&refused), std::tm{});
}

// The fields beyond the date and time: whether summer time is in force, and the day of the
// year (0 for the first of January), in a zone with summer time.
TEST(LocalTimeFields, SummerTimeAndDayOfTheYear) {
#ifdef _WIN32
    const ScopedZone zone("CET-1CEST");
#else
    const ScopedZone zone("Europe/Berlin");
#endif
    const struct {
        Int64 seconds;
        int hour, yday, isdst;
    } cases[] = {
        {1720008000, 14, 184, 1},  // 2024-07-03 12:00 UTC
        {1705320000, 13, 14, 0},   // 2024-01-15 12:00 UTC
        {1735646400, 13, 365, 0},  // 2024-12-31 12:00 UTC, a leap year's last day
    };
    for (const auto& c : cases) {
        const DateTime::_DateTime_Detail local = DateTime::From(&c.seconds);
        EXPECT_EQ(local.tm_hour, c.hour) << c.seconds;
        EXPECT_EQ(local.tm_yday, c.yday) << c.seconds;
        EXPECT_EQ(local.tm_isdst, c.isdst) << c.seconds;
        const DateTime::_DateTime_Detail fromPoint = DateTime::From(PointAt(c.seconds, 0));
        EXPECT_EQ(fromPoint.tm_yday, c.yday) << c.seconds;
        EXPECT_EQ(fromPoint.tm_isdst, c.isdst) << c.seconds;
    }
}
