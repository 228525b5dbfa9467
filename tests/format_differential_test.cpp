// Integer conversions against the C library's print, for many values of every integer kind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <quillet/buffer_formatter.h>

namespace {

using Quillet::BufferFormatter;
using Quillet::ULong;

// Widths of none to three digits, with and without a leading zero.
const char* const kWidths[] = {"",    "0",   "1",   "2",   "5",   "9",   "00",  "01",  "02",
                               "05",  "09",  "10",  "11",  "12",  "15",  "20",  "99",  "000",
                               "001", "003", "010", "012", "020", "099", "100", "123", "999"};
const char kLetters[] = {'d', 'u', 'x', 'X'};

// Values of every magnitude: a random bit length first, so that small numbers are common.
// The edges come first: the extremes, and both sides of every power of 2 and of 10 that the
// type holds, where a digit count changes (their negatives too for a signed type).
template <class Value>
std::vector<Value> SampleValues(std::mt19937& random, int count) {
    using Limits = std::numeric_limits<Value>;
    std::vector<Value> values = {Limits::min(), Limits::max(), Value(0)};
    if (Limits::is_signed) values.insert(values.end(), {Value(-1), Value(Limits::min() + 1)});
    auto addEdge = [&values](std::uint64_t power) {
        for (const std::uint64_t edge : {power - 1, power}) {
            if (edge > static_cast<std::uint64_t>(Limits::max())) continue;
            values.push_back(static_cast<Value>(edge));
            if (Limits::is_signed) values.push_back(static_cast<Value>(0 - edge));
        }
    };
    for (int bit = 1; bit < 64; ++bit)
        addEdge(std::uint64_t{1} << bit);
    for (std::uint64_t power = 10;; power *= 10) {
        addEdge(power);
        if (power > UINT64_MAX / 10) break;
    }
    std::uniform_int_distribution<int> bits(1, Limits::digits + (Limits::is_signed ? 1 : 0));
    while (static_cast<int>(values.size()) < count) {
        const std::uint64_t raw = random() | (static_cast<std::uint64_t>(random()) << 32);
        const int bitCount = bits(random);
        const std::uint64_t mask =
            bitCount >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bitCount) - 1;
        values.push_back(static_cast<Value>(raw & mask));
    }
    return values;
}

// What the print is handed: the 32 bits, or the 64 of a wider type, signed for d and unsigned
// for the other letters; the print format names the width as "%lld" and the like.
template <class Value>
std::string Printed(std::string printFormat, char letter, Value value, int* count) {
    static char buffer[1100];
    if constexpr (sizeof(Value) > 4) {
        printFormat.insert(printFormat.size() - 1, "ll");
        const auto bits = static_cast<unsigned long long>(value);
        *count = letter == 'd' ? std::snprintf(buffer, sizeof buffer, printFormat.c_str(),
                                               static_cast<long long>(bits))
                               : std::snprintf(buffer, sizeof buffer, printFormat.c_str(), bits);
    } else {
        const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
        *count = letter == 'd' ? std::snprintf(buffer, sizeof buffer, printFormat.c_str(),
                                               static_cast<std::int32_t>(bits))
                               : std::snprintf(buffer, sizeof buffer, printFormat.c_str(), bits);
    }
    return buffer;
}

template <class Value>
void CompareWithPrint(const char* kindName, std::uint32_t seed) {
    std::mt19937 random(seed);
    static char buffer[1100];
    int mismatches = 0;
    for (const Value value : SampleValues<Value>(random, 1000)) {
        for (const char letter : kLetters) {
            for (const char* width : kWidths) {
                const std::string formatTemplate = std::string("{$:") + letter + width + "}";
                int printedCount = 0;
                const std::string expected =
                    Printed(std::string("%") + width + letter, letter, value, &printedCount);
                BufferFormatter formatter{buffer, buffer, sizeof buffer};
                const int count = formatter.Format(formatTemplate.c_str(), value);
                if (expected != buffer || count != printedCount) {
                    if (++mismatches <= 10) {
                        ADD_FAILURE() << kindName << " " << +value << " with " << formatTemplate
                                      << ": [" << buffer << "] (" << count << ") instead of ["
                                      << expected << "] (" << printedCount << ")";
                    }
                }
            }
        }
    }
    EXPECT_EQ(0, mismatches) << kindName;
}

// The date parts and fractions: every value of up to four digits, in the widths they take.
TEST(FormatDifferential, EveryValueOfUpToFourDigitsMatchesPrint) {
    static char buffer[32];
    int mismatches = 0;
    for (int value = 0; value < 10000; ++value) {
        for (const char* width : {"", "3", "4", "03", "04"}) {
            int printedCount = 0;
            const std::string expected =
                Printed(std::string("%") + width + 'd', 'd', value, &printedCount);
            BufferFormatter formatter{buffer, buffer, sizeof buffer};
            const int count = formatter.Format((std::string("{$:d") + width + "}").c_str(), value);
            if ((expected != buffer || count != printedCount) && ++mismatches <= 10) {
                ADD_FAILURE() << value << " with width [" << width << "]: [" << buffer << "]";
            }
        }
    }
    EXPECT_EQ(0, mismatches);
}

TEST(FormatDifferential, IntMatchesPrint) {
    CompareWithPrint<int>("int", 20240123u);
}
TEST(FormatDifferential, ULongMatchesPrint) {
    CompareWithPrint<ULong>("unsigned long", 42u);
}
TEST(FormatDifferential, UShortMatchesPrint) {
    CompareWithPrint<unsigned short>("unsigned short", 6700u);
}
TEST(FormatDifferential, CharMatchesPrint) {
    CompareWithPrint<char>("char", 7u);
}

// The types wider than 32 bits, and those that are so on some platform only: each prints as
// the print's %lld, %llu, %llx and %llX of its whole value where it is 64 bits wide.
TEST(FormatDifferential, LongLongMatchesPrint) {
    CompareWithPrint<long long>("long long", 5000000u);
}
TEST(FormatDifferential, UnsignedLongLongMatchesPrint) {
    CompareWithPrint<unsigned long long>("unsigned long long", 4294967u);
}
TEST(FormatDifferential, LongMatchesPrint) {
    CompareWithPrint<long>("long", 31u);
}
TEST(FormatDifferential, UnsignedLongMatchesPrint) {
    CompareWithPrint<unsigned long>("unsigned long", 32u);
}
TEST(FormatDifferential, FixedWidthAndSizeTypesMatchPrint) {
    CompareWithPrint<std::int64_t>("std::int64_t", 64u);
    CompareWithPrint<std::uint64_t>("std::uint64_t", 65u);
    CompareWithPrint<std::size_t>("std::size_t", 66u);
    CompareWithPrint<std::ptrdiff_t>("std::ptrdiff_t", 67u);
}

}  // namespace
