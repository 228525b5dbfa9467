// Integer conversions against the C library's print, for many values of every integer kind.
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
template <class Value>
std::vector<Value> SampleValues(std::mt19937& random, int count) {
    using Limits = std::numeric_limits<Value>;
    std::vector<Value> values = {Limits::min(), Limits::max(), Value(0),  Value(1),
                                 Value(9),      Value(10),     Value(99), Value(100)};
    if (Limits::is_signed)
        values.insert(values.end(), {Value(-1), Value(-10), Value(Limits::min() + 1)});
    std::uniform_int_distribution<int> bits(1, Limits::digits + (Limits::is_signed ? 1 : 0));
    while (static_cast<int>(values.size()) < count) {
        const std::uint64_t raw = random() | (static_cast<std::uint64_t>(random()) << 32);
        values.push_back(static_cast<Value>(raw & ((std::uint64_t{1} << bits(random)) - 1)));
    }
    return values;
}

// What the print is handed: the 32 bits, signed for d and unsigned for the other letters.
template <class Value>
std::string Printed(const std::string& printFormat, char letter, Value value, int* count) {
    static char buffer[1100];
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    *count = letter == 'd' ? std::snprintf(buffer, sizeof buffer, printFormat.c_str(),
                                           static_cast<std::int32_t>(bits))
                           : std::snprintf(buffer, sizeof buffer, printFormat.c_str(), bits);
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

}  // namespace
