// The date-part tokens over a moment's local time.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "support/scoped_zone.h"

#include "pattern/date_part_tokens.h"
#include "pattern/token_handlers.h"
#include "quillet/pattern.h"
#include "quillet/types.h"

namespace {

using quillet_test::ScopedZone;

std::string Expand(const char* pattern, Quillet::Int64 moment) {
    char out[64];
    const int n = Quillet::PatternToString::Convert(
        pattern, out, sizeof out, [&moment](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_DatePart(token, length, at, room, &moment);
        });
    EXPECT_EQ(static_cast<int>(std::strlen(out)), n) << pattern;
    return out;
}

struct Case {
    const char* expected;
    const char* pattern;
};

TEST(DatePart, WritesEachPartOfTheLocalTime) {
    ScopedZone utc("UTC0");
    const Quillet::Int64 march5 = 1709611382;  // 2024-03-05 04:03:02
    const Case cases[] = {
        {"2024", "{yyyy}"},
        {"03", "{MM}"},
        {"3", "{M}"},
        {"05", "{dd}"},
        {"5", "{d}"},
        {"04", "{HH}"},
        {"03", "{mm}"},
        {"02", "{ss}"},
        {"2024-03-05 04:03:02", "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Expand(c.pattern, march5)) << c.pattern;

    const Quillet::Int64 november23 = 1732398359;  // 2024-11-23 21:45:59
    EXPECT_EQ("11 23 21 45 59", Expand("{M} {d} {HH} {mm} {ss}", november23));
}

TEST(DatePart, OtherTokensWriteNothing) {
    ScopedZone utc("UTC0");
    const char* tokens[] = {"{yy}", "{y}",     "{YYYY}", "{H}",   "{m}",   "{s}", "{hh}",
                            "{DD}", "{yyyyy}", "{Md}",   "{MMM}", "{ddd}", "{}",  "{fff}"};
    for (const char* token : tokens)
        EXPECT_EQ("", Expand(token, 1709611382)) << token;
}

TEST(DatePart, FollowsTheZoneOfTheProcess) {
    ScopedZone east8("UTC-8");
    EXPECT_EQ("1970-01-01 08", Expand("{yyyy}-{MM}-{dd} {HH}", 0));
}

// The per-thread cache keeps the conversion of the last second; a change of zone between two
// calls for the same moment must still give each zone's hour.
TEST(DatePart, SameMomentAfterAZoneChangeGivesTheNewZonesTime) {
    ScopedZone zone("UTC-8");
    const Quillet::Int64 moment = 1709611382;  // 04:03:02 UTC
    EXPECT_EQ("12:03", Expand("{HH}:{mm}", moment));
    zone.Set("UTC+5");
    EXPECT_EQ("23:03 04", Expand("{HH}:{mm} {dd}", moment));
    zone.Set("UTC-8");
    EXPECT_EQ("12:03 05", Expand("{HH}:{mm} {dd}", moment));
    EXPECT_EQ("12:03:03", Expand("{HH}:{mm}:{ss}", moment + 1));
}

// Called on its own, outside any expansion, the handler compares the zone on every call.
TEST(DatePart, DirectCallsFollowAZoneChangeToo) {
    ScopedZone zone("UTC-8");
    const Quillet::Int64 moment = 1709611382;
    char out[8];
    ASSERT_EQ(2, Quillet::Utility::OnToken_DatePart("HH", 2, out, sizeof out, &moment));
    EXPECT_STREQ("12", out);
    zone.Set("UTC+5");
    ASSERT_EQ(2, Quillet::Utility::OnToken_DatePart("HH", 2, out, sizeof out, &moment));
    EXPECT_STREQ("23", out);
}

TEST(DatePart, MomentTheConversionRefusesWritesNothing) {
    ScopedZone utc("UTC0");
    EXPECT_EQ("--", Expand("{yyyy}-{MM}-{HH}", 0x7fffffffffffffffLL));
}

TEST(DatePart, StaysInsideTheRoomGiven) {
    ScopedZone utc("UTC0");
    const Quillet::Int64 moment = 1709611382;
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(0, Quillet::Utility::OnToken_DatePart("yyyy", 4, out, 0, &moment));
    EXPECT_EQ('x', out[0]);
    EXPECT_EQ(2, Quillet::Utility::OnToken_DatePart("yyyy", 4, out, 3, &moment));
    EXPECT_EQ(std::string("20"), std::string(out));
    EXPECT_EQ('x', out[3]);
}

}  // namespace
