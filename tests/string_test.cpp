#include <quillet/string.h>

#include <climits>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Brontal::Utility::String::WString;

namespace {

std::string_view View(const DString& s) {
    return s;
}

DString Make(std::string_view text) {
    return DString(text.data(), static_cast<int>(text.size()));
}

// Process-wide strings must be constant-initialised: they are read before dynamic
// initialisation order is settled.
constinit DString gConstant;

}  // namespace

TEST(DString, DefaultAndEmptyHoldNull) {
    EXPECT_EQ(gConstant.GetString(), nullptr);
    EXPECT_EQ(gConstant.GetLength(), 0);
    EXPECT_TRUE(View(gConstant).empty());

    EXPECT_EQ(DString(StringView_Base<char>("")).GetString(), nullptr);
    EXPECT_EQ(DString(nullptr, 5).GetString(), nullptr);
    EXPECT_EQ(DString("abc", -1).GetString(), nullptr);
    EXPECT_EQ((DString() + DString()).GetString(), nullptr);
}

TEST(DString, ConstructionKeepsCountAndTerminates) {
    DString s("hello world", 5);
    ASSERT_NE(s.GetString(), nullptr);
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_STREQ(s.GetString(), "hello");

    DString fromView(StringView_Base<char>("a\0b"));  // embedded zero counts as a character
    EXPECT_EQ(fromView.GetLength(), 3);
    EXPECT_EQ(View(fromView), std::string_view("a\0b", 3));
}

TEST(DString, CopyMoveAndAssign) {
    DString a = Make("first");
    DString b(a);
    EXPECT_NE(a.GetString(), b.GetString());
    EXPECT_EQ(View(b), "first");

    DString c(std::move(a));
    EXPECT_EQ(a.GetString(), nullptr);
    EXPECT_EQ(View(c), "first");

    b = Make("second");
    EXPECT_EQ(View(b), "second");
    DString& same = b;
    b = same;  // self-assignment keeps the text
    EXPECT_EQ(View(b), "second");
    b = std::move(c);
    EXPECT_EQ(View(b), "first");

    b = StringView_Base<char>("third");
    EXPECT_EQ(View(b), "third");
    // Assigning a view of the string's own characters must not read freed memory.
    b = StringView_Base<char>(b.GetString() + 1, 3);
    EXPECT_EQ(View(b), "hir");
}

TEST(DString, Concatenation) {
    DString base = Make("ab");
    EXPECT_EQ(View(base + Make("cd")), "abcd");
    EXPECT_EQ(View(base + StringView_Base<char>("xyz")), "abxyz");
    EXPECT_EQ(View(base + '!'), "ab!");
    EXPECT_EQ(View(DString() + 'x'), "x");
    EXPECT_EQ(View(DString() + StringView_Base<char>(nullptr, 4)), "");
    EXPECT_EQ((base + '!').GetLength(), 3);
    EXPECT_EQ(View(base), "ab");
}

TEST(DString, EqualityIsExact) {
    EXPECT_TRUE(Make("Abc") == StringView_Base<char>("Abc"));
    EXPECT_FALSE(Make("Abc") == StringView_Base<char>("abc"));
    EXPECT_FALSE(Make("Abc ") == StringView_Base<char>("Abc"));
    EXPECT_FALSE(Make("Ab") == StringView_Base<char>("Abc"));
    EXPECT_TRUE(DString() == StringView_Base<char>(""));
    EXPECT_TRUE(DString() == StringView_Base<char>(nullptr, 0));
    EXPECT_FALSE(DString() == StringView_Base<char>("x"));
}

TEST(DString, FromIntegers) {
    struct Case {
        int value;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "0"}, Case{7, "7"}, Case{-7, "-7"}, Case{1234567890, "1234567890"},
          Case{INT_MAX, "2147483647"}, Case{INT_MIN, "-2147483648"}}) {
        EXPECT_EQ(View(DString::From(c.value)), c.text) << c.value;
    }
    EXPECT_EQ(View(DString::From(Quillet::ULong{0})), "0");
    EXPECT_EQ(View(DString::From(Quillet::ULong{4294967295u})), "4294967295");
}

TEST(DString, ToIntReadsLikeAtoiAndSaturates) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"42", 42},
        {"  \t\n42xyz", 42},
        {"+17", 17},
        {"-17", -17},
        {"- 17", 0},
        {"+-1", 0},
        {"007", 7},
        {"12 34", 12},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Make(c.text).To<int>(), c.value) << '"' << c.text << '"';
    }
    EXPECT_EQ(DString().To<int>(), 0);
}

TEST(DString, GetBufferSetLength) {
    DString s;
    char* buffer = s.GetBufferSetLength(4);
    ASSERT_NE(buffer, nullptr);
    buffer[0] = 'w';
    buffer[1] = 'x';
    buffer[2] = 'y';
    buffer[3] = 'z';
    EXPECT_EQ(s.GetLength(), 4);
    EXPECT_STREQ(s.GetString(), "wxyz");

    s.GetBufferSetLength(2);  // shrinking keeps the start and moves the zero
    EXPECT_STREQ(s.GetString(), "wx");
    s.GetBufferSetLength(6);  // growing keeps what was there
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(std::string_view(s.GetString(), 2), "wx");
    EXPECT_EQ(s.GetString()[6], '\0');

    EXPECT_NE(s.GetBufferSetLength(-3), nullptr);
    EXPECT_EQ(s.GetLength(), 0);
}

TEST(DString, LeftTrimAndUpper) {
    DString s = Make("abcdef");
    EXPECT_EQ(View(s.Left(3)), "abc");
    EXPECT_EQ(View(s.Left(99)), "abcdef");
    EXPECT_EQ(s.Left(0).GetString(), nullptr);
    EXPECT_EQ(s.Left(-1).GetString(), nullptr);
    EXPECT_EQ(DString().Left(3).GetString(), nullptr);

    DString padded = Make(" \t x y \r\n");
    padded.TrimLeft();
    EXPECT_EQ(View(padded), "x y \r\n");
    padded.TrimRight();
    EXPECT_EQ(View(padded), "x y");
    EXPECT_EQ(padded.GetLength(), 3);

    DString blank = Make("   ");
    blank.TrimRight();
    EXPECT_EQ(blank.GetLength(), 0);
    DString nothing;
    nothing.TrimLeft();
    nothing.TrimRight();
    nothing.MakeUpper();
    EXPECT_EQ(nothing.GetString(), nullptr);

    DString mixed = Make("Quillet.ini 1\xE9z");
    mixed.MakeUpper();
    EXPECT_EQ(View(mixed), "QUILLET.INI 1\xE9Z");
}

TEST(DStringScratch, BufferBelongsToItsThread) {
    char* mine = Brontal::Utility::String::DString_TLSBuffer_Get();
    ASSERT_NE(mine, nullptr);
    EXPECT_GE(Brontal::Utility::String::DString_TLSBuffer_Size(), 256);
    EXPECT_EQ(Brontal::Utility::String::DString_TLSBuffer_Get(), mine);
    char* theirs = nullptr;
    std::thread([&] { theirs = Brontal::Utility::String::DString_TLSBuffer_Get(); }).join();
    EXPECT_NE(theirs, mine);
}
