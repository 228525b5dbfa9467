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

TEST(DString, MadeAndAssignedFromStandardTexts) {
    const std::string text("a\0b", 3);  // a NUL inside is a character like any other
    const std::string_view view("alice");
    EXPECT_EQ(View(DString(text)), text);
    EXPECT_EQ(View(DString(view)), "alice");
    EXPECT_EQ(DString(std::string()).GetString(), nullptr);
    EXPECT_EQ(DString(std::string_view()).GetString(), nullptr);

    DString s = view;
    EXPECT_EQ(View(s), "alice");
    s = text;
    EXPECT_EQ(View(s), text);
    s = std::string_view(View(s)).substr(1);  // a view into the string itself
    EXPECT_EQ(View(s), std::string_view("\0b", 2));
    s = std::string_view();
    EXPECT_EQ(s.GetString(), nullptr);

    // A literal still reads as a view with its hash, not as a standard text.
    s = "abc";
    EXPECT_EQ(View(s), "abc");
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

// View() reads the length where the storage keeps it: it must agree with GetLength after
// every way a length is set.
TEST(DString, InlineViewReadsTheStoredLength) {
    DString grown = Make("abc");
    grown.GetBufferSetLength(7);
    DString cut = Make("abcdef");
    cut.GetBufferSetLength(2);
    DString trimmed = Make("  ab  ");
    trimmed.TrimRight();
    const DString strings[] = {DString(), Make(""), Make("a"), Make("app.db") + Make("-x"),
                               grown,     cut,      trimmed,   DString::From(-42)};
    for (const DString& s : strings) {
        EXPECT_EQ(s.GetLength(), static_cast<int>(s.View().size()));
        EXPECT_EQ(s.GetString(), s.View().data());
    }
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

namespace {

std::wstring_view WView(const WString& s) {
    return s;
}

// The wide text of a sequence of code points, as this platform's wchar_t holds it.
std::wstring Wide(std::initializer_list<char32_t> codePoints) {
    std::wstring text;
    for (char32_t cp : codePoints) {
        if (sizeof(wchar_t) == 2 && cp > 0xFFFF) {
            text += static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
            text += static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            text += static_cast<wchar_t>(cp);
        }
    }
    return text;
}

}  // namespace

TEST(WString, ValueSemanticsAndEmpty) {
    WString empty;
    EXPECT_EQ(empty.GetString(), nullptr);
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_TRUE(WView(empty).empty());
    EXPECT_EQ(WString(StringView_Base<wchar_t>(L"")).GetString(), nullptr);

    WString a(StringView_Base<wchar_t>(L"path"));
    WString b(a);
    EXPECT_EQ(WView(b), L"path");
    EXPECT_NE(a.GetString(), b.GetString());
    WString c(std::move(a));
    EXPECT_EQ(a.GetString(), nullptr);
    b = WString(StringView_Base<wchar_t>(L"other"));
    b = std::move(c);
    EXPECT_EQ(WView(b), L"path");
    EXPECT_EQ(b.GetString()[b.GetLength()], L'\0');
}

TEST(WString, ConcatenationAndFrom) {
    WString dir(StringView_Base<wchar_t>(L"/var/"));
    WString name(StringView_Base<wchar_t>(L"app.log"));
    EXPECT_EQ(WView(dir + name), L"/var/app.log");
    EXPECT_EQ(WView(dir + StringView_Base<wchar_t>(L"x")), L"/var/x");
    EXPECT_EQ(WView(StringView_Base<wchar_t>(L"x") + name), L"xapp.log");
    EXPECT_EQ(WView(WString() + WString()), L"");
    EXPECT_EQ(WView(WString::From({L"a", L"", nullptr, L"bc"})), L"abc");
    EXPECT_EQ(WString::From({}).GetString(), nullptr);
}

TEST(WString, SetAtAndReleaseBuffer) {
    WString s(StringView_Base<wchar_t>(L"abcdef"));
    s.SetAt(1, L'X');
    s.SetAt(-1, L'!');  // outside the string: ignored
    s.SetAt(6, L'!');
    EXPECT_EQ(WView(s), L"aXcdef");
    s.SetAt(3, L'\0');
    s.ReleaseBuffer(-1);
    EXPECT_EQ(s.GetLength(), 3);
    EXPECT_EQ(WView(s), L"aXc");
    s.ReleaseBuffer(99);  // cut to the room the buffer has
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.GetString()[6], L'\0');

    WString none;
    none.ReleaseBuffer(-1);
    none.SetAt(0, L'x');
    EXPECT_EQ(none.GetString(), nullptr);
}

TEST(WString, FromUtf8) {
    struct Case {
        const char* utf8;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""},
        {"plain", L"plain"},
        {"caf\xC3\xA9", Wide({'c', 'a', 'f', 0xE9})},
        {"\xE2\x82\xAC", Wide({0x20AC})},
        {"\xF0\x9F\x98\x80!", Wide({0x1F600, '!'})},
        {"\xF4\x8F\xBF\xBF", Wide({0x10FFFF})},
        // Malformed: each maximal bad subsequence becomes one replacement character.
        {"a\x80z", Wide({'a', 0xFFFD, 'z'})},
        {"\xC3(", Wide({0xFFFD, '('})},
        {"\xC0\xAF", Wide({0xFFFD, 0xFFFD})},                          // overlong
        {"\xED\xA0\x80", Wide({0xFFFD, 0xFFFD, 0xFFFD})},              // surrogate
        {"\xF4\x90\x80\x80", Wide({0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD})},  // beyond U+10FFFF
        {"\xE2\x82z", Wide({0xFFFD, 'z'})},
        {"\xFF\xFE", Wide({0xFFFD, 0xFFFD})},
        // Truncated at the end: the NUL is never taken as a continuation byte.
        {"x\xE2\x82", Wide({'x', 0xFFFD})},
        {"\xF0\x9F\x98", Wide({0xFFFD})},
        {"\xC3", Wide({0xFFFD})},
    };
    for (const Case& c : cases) {
        WString converted = WString::FromCodePage(c.utf8, 65001);
        EXPECT_EQ(WView(converted), c.wide) << '"' << c.utf8 << '"';
        EXPECT_EQ(converted.GetLength(), static_cast<int>(c.wide.size()));
    }
    EXPECT_EQ(WString::FromCodePage(nullptr, 65001).GetString(), nullptr);
}

TEST(WString, TruncatedInputStopsAtItsNul) {
    // The bytes after the NUL would complete the sequence if the decoder read past it.
    const char text[] = {'a', '\xE2', '\0', '\x82', '\xAC', '\0'};
    EXPECT_EQ(WView(WString::FromCodePage(text, 65001)), Wide({'a', 0xFFFD}));
}

TEST(WString, ProcessCodePageAndDString) {
    // The process code page is UTF-8 on POSIX; on Windows these texts are plain ASCII.
    EXPECT_EQ(WView(WString::FromCodePage("log.txt", 0)), L"log.txt");
    EXPECT_EQ(WView(WString(Make("dir/file"))), L"dir/file");
    EXPECT_EQ(WString(DString()).GetString(), nullptr);
}
