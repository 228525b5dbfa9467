// File-name patterns under the Windows path rules, which run on every platform, in a fixed
// time zone; the file-name handler's bounds; the platform-neutral part of NormalizeForFileName.

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/ascii_text.h"
#include "support/scoped_zone.h"

#include "pattern/file_name_path.h"
#include "pattern/file_name_tokens.h"
#include "pattern/token_handlers.h"
#include "platform/os.h"
#include "quillet/file_name.h"
#include "quillet/thread_context.h"
#include "startup/module.h"
#include "support/canary.h"

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Quillet::Int64;

namespace {

using quillet_test::Narrow;
using quillet_test::ScopedZone;
using quillet_test::Wide;

// 2024-03-05 04:03:02 in a zone eight hours east of UTC.
constexpr Int64 kMarch5 = 1709582582;
// Has to equal the file name of this test program, since {ProcessName} expands to it.
constexpr const char* kExecutableName = "file_name_test";

// Sets the host's directory to a Windows one on any platform and calls the expansion with the
// Windows rules given explicitly, so the expected paths hold everywhere.
class WindowsFileNamePattern : public testing::Test {
  protected:
    void SetUp() override {
        m_savedDirectory = Quillet::gModuleDirectory;
        Quillet::gModuleDirectory = Narrow("C:\\Apps\\");
        Quillet::ThreadContext::Map::Remove("user");
    }
    void TearDown() override {
        Quillet::gModuleDirectory = m_savedDirectory;
        // Needed as well as the removal in SetUp: one test sets "user", and tests outside this
        // fixture must not see it.
        Quillet::ThreadContext::Map::Remove("user");
    }

    // `time` is a parameter of its own, so its address can be passed on. The result is copied
    // before the temporary it views is gone.
    static std::wstring Expand(const char* pattern, Int64 time = kMarch5) {
        return std::wstring(std::wstring_view(Quillet::Utility::ExpandFileNamePattern(
            pattern, &time, Quillet::Paths::WindowsPathRules())));
    }

  private:
    // In a TZ value the sign is reversed: "UTC-8" lies eight hours east. As a member it is in
    // force before SetUp and until after TearDown.
    ScopedZone m_zone{"UTC-8"};
    DString m_savedDirectory;
};

}  // namespace

TEST_F(WindowsFileNamePattern, ExpandsAnchorsAndNormalises) {
    const std::wstring exe = Wide(kExecutableName);
    struct Case {
        const char* pattern;
        std::wstring expected;
    };
    // The moment is still 4 March, 20:03:02, in UTC, so "20240305" also proves that local time is
    // used. {M} and {d} have no leading zero, unlike {MM} and {dd}. Under these rules "/" is no
    // separator and becomes "_", so "logs/2024/x.log" ends as one name.
    const Case cases[] = {
        {"C:\\logs\\{ProcessName}_{yyyy}{MM}{dd}.log", L"C:\\logs\\" + exe + L"_20240305.log"},
        {"logs\\{ProcessName}-{HH}{mm}{ss}.log", L"C:\\Apps\\logs\\" + exe + L"-040302.log"},
        {"{M}-{d}.log", L"C:\\Apps\\3-5.log"},
        {"{AppPath}x.log", L"C:\\Apps\\x.log"},
        // A leading backslash is prefixed; a network path is absolute and is not.
        {"\\logs\\a.log", L"C:\\Apps\\\\logs\\a.log"},
        {"\\\\srv\\share\\a.log", L"\\\\srv\\share\\a.log"},
        {"", L"C:\\Apps\\"},
        {"logs/{yyyy}/x.log", L"C:\\Apps\\logs_2024_x.log"},
        {"caf\xc3\xa9.log", L"C:\\Apps\\caf\u00e9.log"},  // the expansion is read as UTF-8
        {"a{tab}b.log", L"C:\\Apps\\a"},
        {"{ProcessID}.log", L"C:\\Apps\\" + std::to_wstring(Quillet::os::ProcessId()) + L".log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.pattern), c.expected) << c.pattern;
    }
    EXPECT_EQ(Expand(nullptr), L"C:\\Apps\\");
}

// A drive is an ASCII letter and a colon: a day and an hour around a colon, or any other
// character before one, is a relative name, anchored, whose colon is replaced.
TEST_F(WindowsFileNamePattern, OnlyAnAsciiLetterAndAColonAreADrive) {
    struct Case {
        const char* pattern;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"{d}:{HH}.log", L"C:\\Apps\\5_04.log"},
        {"_:\\x.log", L"C:\\Apps\\__\\x.log"},
        {"\\:x.log", L"C:\\Apps\\\\_x.log"},
        {"{:x}.log", L"C:\\Apps\\{_x}.log"},
        {"\xc3\xa9:x.log", L"C:\\Apps\\\u00e9_x.log"},
        {"d:\\x.log", L"d:\\x.log"},
        {"Z:x.log", L"Z:x.log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.pattern), c.expected) << c.pattern;
    }
}

TEST_F(WindowsFileNamePattern, UnknownTokensStayWithTheirBraces) {
    struct Case {
        const char* pattern;
        const wchar_t* expected;
    };
    // Token names must match exactly, in case and in length: {YYYY}, {yy} and {AppPathx} are as
    // unknown as {}.
    const Case cases[] = {
        {"{foo}.log", L"C:\\Apps\\{foo}.log"},
        {"{MDC:user}.log", L"C:\\Apps\\{MDC_user}.log"},  // no value under user
        {"{ProcessName:x}.log", L"C:\\Apps\\{ProcessName_x}.log"},
        {"{}{Temp:x}{AppPathx}{yy}{YYYY}.log", L"C:\\Apps\\{}{Temp_x}{AppPathx}{yy}{YYYY}.log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.pattern), c.expected) << c.pattern;
    }
    // The pattern that was written back above now finds a value.
    Quillet::ThreadContext::Map::Set("user", "alice");
    EXPECT_EQ(Expand("{MDC:user}.log"), L"C:\\Apps\\alice.log");
}

TEST_F(WindowsFileNamePattern, PatternIsCutTo260CharactersBeforeTheExpansion) {
    // Two limits apply in turn: the pattern is cut from 300 to 260 characters, then its expansion
    // to 259, as the 260-byte buffer also holds the NUL.
    const std::string literal(300, 'a');
    EXPECT_EQ(Expand(literal.c_str()), L"C:\\Apps\\" + std::wstring(259, L'a'));

    // 86 tokens of three characters, each expanding to one: "xyz" straddles the cut.
    std::string months;
    // 86 tokens take 258 characters of the pattern, which leaves two for "xy". The expansion has
    // just 88 characters, so the missing "z" can be due to the cut of the pattern alone.
    for (int i = 0; i < 86; ++i)
        months += "{M}";
    months += "xyz";
    EXPECT_EQ(Expand(months.c_str()), L"C:\\Apps\\" + std::wstring(86, L'3') + L"xy");
}

TEST_F(WindowsFileNamePattern, LongModuleDirectoryStaysBounded) {
    const std::string dirs(246, 'd');
    // The first {AppPath} takes 250 of the 259 characters, which leaves nine for the second:
    // "C:\dddddd". Its colon is no longer that of a drive and becomes "_".
    Quillet::gModuleDirectory = Narrow("C:\\" + dirs + "\\");  // 250 characters

    // The second AppPath is cut at the end of the 260-byte expansion, x.log finds no room.
    EXPECT_EQ(Expand("{AppPath}{AppPath}x.log"), L"C:\\" + Wide(dirs) + L"\\C_\\dddddd");

    // Anchored, the directory passes 259 characters and is cut to them.
    std::string relative;
    for (int i = 0; i < 10; ++i)
        relative += "sub\\";
    // Without the drive, which is not counted, this is 1 + 246 + 1 + 40 = 288 characters. The cut
    // at 259 keeps 11 of the "sub\" series, "sub\sub\sub", so the closing backslash is lost and
    // the path ends in "suba.log".
    const std::wstring directory = L"\\" + Wide(dirs) + L"\\" + Wide(relative);
    EXPECT_EQ(Expand((relative + "a.log").c_str()), L"C:" + directory.substr(0, 259) + L"a.log");
}

// A directory beyond the buffer of the system's texts writes nothing, as every such text does,
// rather than a cut directory that names another one.
TEST_F(WindowsFileNamePattern, AppPathLongerThanItsBufferWritesNothing) {
    const std::string dirs(262, 'd');
    Quillet::gModuleDirectory = Narrow("C:\\" + dirs + "\\");  // 266 characters
    EXPECT_EQ(Expand("D:\\{AppPath}x.log"), L"D:\\x.log");
    Quillet::gModuleDirectory = Narrow("C:\\" + std::string(255, 'd') + "\\");  // 259 fit
    EXPECT_EQ(Expand("{AppPath}"), L"C:\\" + std::wstring(255, L'd') + L"\\");
}

TEST(FileNameHandler, WritesWithinTheRoomGiven) {
    // No fixture here, so the directory is saved and put back by hand.
    const DString savedDirectory = Quillet::gModuleDirectory;
    Quillet::gModuleDirectory = Narrow("C:\\Apps\\");
    Quillet::ThreadContext::Map::Remove("user");
    const Int64 time = kMarch5;
    // Names without their braces, as the handler receives them. "foo", "MDC:user" without a value
    // and the long text are written back; the others expand to a value.
    const std::string_view tokens[] = {"foo",
                                       "MDC:user",
                                       "AppPath",
                                       "ProcessName",
                                       "yyyy",
                                       "ProcessID",
                                       "a very long token that is written back"};
    for (std::string_view token : tokens) {
        const int length = static_cast<int>(token.size());
        // A first run with ample room gives the uncut text, against which the runs with little
        // room are compared.
        quillet_test::CanaryBuffer roomy(300);
        const int full =
            Quillet::Utility::OnToken_FileName(token.data(), length, roomy.data(), 300, &time);
        const std::string expected = roomy.Text();
        ASSERT_EQ(full, static_cast<int>(expected.size())) << token;

        // Goes from no room to the first size that fits: {yyyy} has four characters, so the rooms
        // are 0 to 5, and 5 holds the text and its NUL.
        for (int room = 0; room <= full + 1; ++room) {
            SCOPED_TRACE(testing::Message() << token << " in " << room);
            quillet_test::CanaryBuffer buffer(room);
            const int written = Quillet::Utility::OnToken_FileName(token.data(), length,
                                                                   buffer.data(), room, &time);
            EXPECT_TRUE(buffer.GuardsIntact());
            // With no room there is no place even for the NUL, so nothing may be written and there
            // is no text to check.
            if (room == 0) {
                EXPECT_EQ(written, 0);
                continue;
            }
            EXPECT_TRUE(buffer.TerminatedInside());
            EXPECT_LE(written, room - 1);
            // What is written must be a prefix of the full text. This admits both a cut token and
            // a system text left out as a whole, which is the empty prefix.
            EXPECT_EQ(buffer.Text(), expected.substr(0, static_cast<std::size_t>(written)));
        }
    }
    Quillet::gModuleDirectory = savedDirectory;
}

TEST(FileNameHandler, WrittenBackTokenIsCutNotDropped) {
    const Int64 time = kMarch5;
    char buffer[4];
    // "{foo}" needs six bytes with its NUL. Four hold three characters, and a room of 1 holds the
    // NUL alone.
    EXPECT_EQ(Quillet::Utility::OnToken_FileName("foo", 3, buffer, 4, &time), 3);
    EXPECT_STREQ(buffer, "{fo");
    EXPECT_EQ(Quillet::Utility::OnToken_FileName("foo", 3, buffer, 1, &time), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(NormalizeForFileName, SameOnEveryPlatform) {
    using Quillet::Utility::NormalizeForFileName;
    auto normalized = [](const wchar_t* path, int limit = 260) {
        return std::wstring(std::wstring_view(NormalizeForFileName(path, limit)));
    };
    EXPECT_EQ(normalized(L"app:1.log"), L"app_1.log");
    EXPECT_EQ(normalized(L"5:04.log"), L"5_04.log");  // no drive: 5 is no letter
    EXPECT_EQ(normalized(L"a*b?<c>#d,e^.log"), L"a_b__c__d_e_.log");
    EXPECT_EQ(normalized(L"a|b\"c. "), L"a|b\"c. ");
    EXPECT_EQ(normalized(L"a\tb.log"), L"a");
    EXPECT_EQ(normalized(L"app.log", 5), L"app.l");
    EXPECT_EQ(normalized(L"app.log", 0), L"");
    EXPECT_EQ(normalized(L""), L"");
    EXPECT_EQ(normalized(nullptr), L"");
}

// The moment is only read: a const one is taken as the C interface takes it, the form without
// const stays for callers built against it, and a null moment still compiles.
TEST(PatternToFileName, TakesTheMomentAsConst) {
    using Quillet::Utility::PatternToFileName;
    const Int64 fixed = kMarch5;
    Int64 mutableMoment = kMarch5;
    const std::wstring fromConst(std::wstring_view(PatternToFileName("{yyyy}.log", &fixed)));
    EXPECT_EQ(std::wstring_view(PatternToFileName("{yyyy}.log", &mutableMoment)), fromConst);
    EXPECT_EQ(fromConst.substr(fromConst.size() - 8), L"2024.log");
    EXPECT_EQ(std::wstring_view(PatternToFileName("x.log", nullptr)),
              std::wstring_view(PatternToFileName("x.log")));
}
