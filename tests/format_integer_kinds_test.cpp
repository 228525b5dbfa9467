// Every integer type a caller is likely to pass compiles on each platform (their widths and
// identities differ: long, std::size_t and Int64 are other types under MinGW than on LP64)
// and formats as the engine's kind it maps to by its width: up to 32 bits signed as int and
// unsigned as unsigned long, and a 64-bit type with all of its bits.
#include <quillet/buffer_formatter.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "support/format_result.h"

namespace {

using quillet_test::Formatted;

// A signed type: "-5" by default, and x sees the 32 or the 64 bits of its kind.
template <class T>
void ExpectSignedKind(const char* typeName) {
    const std::string hex = sizeof(T) > 4 ? "fffffffffffffffb" : "fffffffb";
    EXPECT_EQ(Formatted("{0} {0:x} {0:d04}", static_cast<T>(-5)), "-5 " + hex + " -005")
        << typeName;
}

// An unsigned type: its whole value by default, which d sees as -1.
template <class T>
void ExpectUnsignedKind(const char* typeName) {
    const T max = std::numeric_limits<T>::max();
    const std::string hex = sizeof(T) > 4 ? "FFFFFFFFFFFFFFFF" : "FFFFFFFF";
    EXPECT_EQ(Formatted("{0} {0:d} {0:X}", max), std::to_string(max) + " -1 " + hex) << typeName;
}

TEST(FormatIntegerKinds, SignedTypesFormatByTheirWidth) {
    ExpectSignedKind<int>("int");
    ExpectSignedKind<long>("long");
    ExpectSignedKind<long long>("long long");
    ExpectSignedKind<Quillet::Int64>("Int64");
    ExpectSignedKind<std::int64_t>("std::int64_t");
    ExpectSignedKind<std::ptrdiff_t>("std::ptrdiff_t");
    ExpectSignedKind<short>("short");
}

TEST(FormatIntegerKinds, UnsignedTypesFormatByTheirWidth) {
    ExpectUnsignedKind<unsigned int>("unsigned int");
    ExpectUnsignedKind<unsigned long>("unsigned long");
    ExpectUnsignedKind<unsigned long long>("unsigned long long");
    ExpectUnsignedKind<std::uint64_t>("std::uint64_t");
    ExpectUnsignedKind<std::size_t>("std::size_t");
    ExpectUnsignedKind<Quillet::ULong>("ULong");
}

TEST(FormatIntegerKinds, CharAndUnsignedShortKeepTheirOwnKinds) {
    EXPECT_EQ(Formatted("{0} {0:d}", 'A'), "A 65");
    EXPECT_EQ(Formatted("{0} {0:d}", static_cast<unsigned short>(65535)), "65535 65535");
}

// A 64-bit value under every conversion: the bits above the low 32 count everywhere.
TEST(FormatIntegerKinds, SixtyFourBitValuesPrintAllTheirBits) {
    struct Case {
        const char* expected;
        const char* formatTemplate;
        long long value;
    };
    const Case signedCases[] = {
        {"5000000000", "{$}", 5000000000LL},
        {"100000007", "{$:x}", 0x100000007LL},
        {"-9223372036854775808", "{$}", LLONG_MIN},
        {"9223372036854775807", "{$:D}", LLONG_MAX},
        {"18446744073709551615", "{$:u}", -1LL},
        {"18446744073709551615", "{$:U}", -1LL},
        {"FFFFFFFEFFFFFFFF", "{$:X}", -0x100000001LL},
        {"B", "{$:c}", 0x4142LL},
        {"-0000005000000000", "{$:d017}", -5000000000LL},
        {"   -5000000000", "{$:d14}", -5000000000LL},
        {"1099511627776.00", "{$:f2}", 1LL << 40},
        {"-1.000000", "{$:f}", -1LL},
        {"", "{$:q}", 5000000000LL},
    };
    for (const Case& c : signedCases) {
        EXPECT_EQ(Formatted(c.formatTemplate, c.value), c.expected) << c.formatTemplate;
    }
    const unsigned long long max = ULLONG_MAX;
    EXPECT_EQ(Formatted("{0} {0:d} {0:x} {0:X020} {0:f0}", max),
              "18446744073709551615 -1 ffffffffffffffff 0000FFFFFFFFFFFFFFFF "
              "18446744073709551616");
}

// A cut 64-bit number shows its leading part, as the 32-bit kinds do, and the NUL stays inside.
TEST(FormatIntegerKinds, CutSixtyFourBitNumberKeepsItsLeadingPart) {
    char buffer[8];
    Quillet::BufferFormatter formatter{buffer, buffer, 6};
    EXPECT_EQ(formatter.Format("{$}", LLONG_MIN), 5);
    EXPECT_STREQ(buffer, "-9223");
    EXPECT_EQ(formatter.Format("{$:X020}", ULLONG_MAX), 5);
    EXPECT_STREQ(buffer, "0000F");
}

}  // namespace
