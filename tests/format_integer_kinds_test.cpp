// Every integer type a caller is likely to pass compiles on each platform (their widths and
// identities differ: long, std::size_t and Int64 are other types under MinGW than on LP64)
// and formats as the engine's kind it maps to: signed as int, unsigned as unsigned long.
#include <quillet/buffer_formatter.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

template <class T>
std::string Formatted(const char* formatTemplate, T value) {
    char buffer[64];
    Quillet::BufferFormatter formatter{buffer, buffer, sizeof buffer};
    formatter.Format(formatTemplate, value);
    return buffer;
}

// The int kind: "-5" by default, and x sees its 32 bits.
template <class T>
void ExpectIntKind(const char* typeName) {
    EXPECT_EQ(Formatted("{0} {0:x} {0:d04}", static_cast<T>(-5)), "-5 fffffffb -005") << typeName;
}

// The unsigned long kind: its whole 32-bit value by default, which d sees as an int.
template <class T>
void ExpectULongKind(const char* typeName) {
    EXPECT_EQ(Formatted("{0} {0:d} {0:X}", static_cast<T>(4294967295u)), "4294967295 -1 FFFFFFFF")
        << typeName;
}

TEST(FormatIntegerKinds, SignedTypesFormatAsInt) {
    ExpectIntKind<int>("int");
    ExpectIntKind<long>("long");
    ExpectIntKind<long long>("long long");
    ExpectIntKind<Quillet::Int64>("Int64");
    ExpectIntKind<short>("short");
}

TEST(FormatIntegerKinds, UnsignedTypesFormatAsUnsignedLong) {
    ExpectULongKind<unsigned int>("unsigned int");
    ExpectULongKind<unsigned long>("unsigned long");
    ExpectULongKind<unsigned long long>("unsigned long long");
    ExpectULongKind<std::size_t>("std::size_t");
    ExpectULongKind<Quillet::ULong>("ULong");
}

TEST(FormatIntegerKinds, CharAndUnsignedShortKeepTheirOwnKinds) {
    EXPECT_EQ(Formatted("{0} {0:d}", 'A'), "A 65");
    EXPECT_EQ(Formatted("{0} {0:d}", static_cast<unsigned short>(65535)), "65535 65535");
}

}  // namespace
