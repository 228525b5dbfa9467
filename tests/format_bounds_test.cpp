// Every capacity, from none to more than the text needs: no byte outside the buffer, the NUL
// inside it, and the text cut at the room. No allocation on any path.
#include <climits>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <quillet/buffer_formatter.h>
#include <quillet/string.h>

#include "support/allocation_counter.h"
#include "support/canary.h"

namespace {

using Brontal::Utility::String::DString;
using Quillet::BufferFormatter;
using Quillet::ULong;
using quillet_test::CanaryBuffer;

struct BoundedCase {
    const char* name;
    std::function<int(BufferFormatter&)> format;
};

const std::string kLongText(300, 'p');

std::vector<BoundedCase> BoundedCases() {
    return {
        {"line prefix",
         [](BufferFormatter& f) {
             return f.Format(
                 "{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ", 'W',
                 2024, 1, 23, 9, 7, 31, static_cast<unsigned short>(42), ULong{6700});
         }},
        {"literal only", [](BufferFormatter& f) { return f.Format("a rather long literal text"); }},
        {"long string", [](BufferFormatter& f) { return f.Format("dir [{$}]", kLongText); }},
        {"padded text",
         [](BufferFormatter& f) { return f.Format("{$:-12}|{$:12}|", "left", "right"); }},
        {"wide integers",
         [](BufferFormatter& f) { return f.Format("{$:d999}/{$:x05}/{$:d07}", 7, 255, -42); }},
        {"fixed point",
         [](BufferFormatter& f) { return f.Format("{$:f3} and {$:F}", -1234567, ULong{9}); }},
        {"null and char",
         [](BufferFormatter& f) {
             return f.Format("{$}{$:c}{$:10}", static_cast<const char*>(nullptr), 65, "x");
         }},
        {"unclosed", [](BufferFormatter& f) { return f.Format("tail {$:-20", "cut"); }},
    };
}

std::string FullText(const BoundedCase& c) {
    static char roomy[4096];
    BufferFormatter f{roomy, roomy, sizeof roomy};
    return std::string(roomy, static_cast<std::size_t>(c.format(f)));
}

TEST(FormatBounds, EveryCapacityStaysInsideAndCutsAtTheRoom) {
    for (const BoundedCase& c : BoundedCases()) {
        const std::string full = FullText(c);
        ASSERT_FALSE(full.empty()) << c.name;
        for (int capacity = 0; capacity <= static_cast<int>(full.size()) + 3; ++capacity) {
            CanaryBuffer buffer(capacity);
            BufferFormatter f{buffer.data(), buffer.data(), capacity};
            const int count = c.format(f);
            ASSERT_TRUE(buffer.GuardsIntact()) << c.name << " capacity " << capacity;
            const int expected = capacity == 0 ? 0 : std::min<int>(full.size(), capacity - 1);
            ASSERT_EQ(expected, count) << c.name << " capacity " << capacity;
            ASSERT_EQ(buffer.data() + count, f.cursor) << c.name << " capacity " << capacity;
            if (capacity > 0) {
                ASSERT_TRUE(buffer.TerminatedInside()) << c.name << " capacity " << capacity;
                ASSERT_EQ('\0', buffer.data()[count]) << c.name << " capacity " << capacity;
                ASSERT_EQ(full.substr(0, count), std::string(buffer.data(), count)) << c.name;
            }
        }
    }
}

TEST(FormatBounds, HugeWidthsAreBoundedByTheRoom) {
    CanaryBuffer buffer(64);
    BufferFormatter f{buffer.data(), buffer.data(), buffer.size()};
    EXPECT_EQ(63, f.Format("{$:999999999}", "abc"));
    EXPECT_EQ(63, f.Format("{$:-99999999999999999999}", "abc"));
    EXPECT_EQ(std::string("abc") + std::string(60, ' '), buffer.Text());
    EXPECT_EQ(3, f.Format("{$:+-99999999999999999999}", "abc"));  // atoi gives INT_MIN
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST(FormatBounds, NoCapacityWritesNothing) {
    for (const int capacity : {0, -1, INT_MIN}) {
        CanaryBuffer buffer(0);
        BufferFormatter f{buffer.data(), buffer.data(), capacity};
        EXPECT_EQ(0, f.Format("{$}abc", 7)) << capacity;
        EXPECT_EQ(0, f.Format(nullptr)) << capacity;
        f.AppendInteger(7, "d");
        f.AppendText("abc", 3, "5");
        f.AppendReal(1.5, "f");
        EXPECT_EQ(buffer.data(), f.cursor);
        EXPECT_TRUE(buffer.GuardsIntact()) << capacity;
    }
}

// A formatter without room whose cursor stands elsewhere has it set back to the start, as any
// format sets it to the end of what it wrote.
TEST(FormatBounds, NoCapacitySetsTheCursorBackToTheStart) {
    for (const int capacity : {0, -1}) {
        CanaryBuffer buffer(8);
        BufferFormatter f{buffer.data(), buffer.data() + 5, capacity};
        EXPECT_EQ(0, f.Format("{$}abc", 7)) << capacity;
        EXPECT_EQ(buffer.data(), f.cursor) << capacity;
        EXPECT_TRUE(buffer.GuardsIntact()) << capacity;
    }
}

TEST(FormatBounds, FormatAllocatesForNoArgumentKind) {
    const std::string longString(500, 's');
    const DString dstring("dstring", 7);
    const DString emptyDString;
    char buffer[256];
    BufferFormatter f{buffer, buffer, sizeof buffer};

    const quillet_test::AllocationCounter counter;
    f.Format("{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ", 'W', 2024, 1,
             23, 9, 7, 31, static_cast<unsigned short>(42), ULong{6700});
    f.Format("{$}{$:c}{$:u}{$:f2}", 'c', -1, 7, 5);
    f.Format("{$}{$:x}{$:F3}", ULong{1}, ULong{2}, ULong{3});
    f.Format("{$}{$:X}{$:f}", static_cast<unsigned short>(1), static_cast<unsigned short>(2),
             static_cast<unsigned short>(3));
    f.Format("{$}{$:-900}", longString, longString);
    f.Format("{$}{$:20}{$}{$:5}", dstring, dstring, emptyDString, emptyDString);
    f.Format("{$}{$:-20}{$}", "text", "text", static_cast<const char*>(nullptr));
    f.Format("{1}{x}{$:d999}{$", 1, 2);
    EXPECT_EQ(0, counter.Count());
}

}  // namespace
