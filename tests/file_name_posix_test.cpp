// The exported file-name functions under the POSIX rules: "/" separates and is kept, an
// absolute path counts as having a drive, a backslash in a pattern stands for "/".

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "quillet/file_name.h"
#include "quillet/thread_context.h"
#include "startup/module.h"
#include "support/scoped_variable.h"

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Quillet::Int64;
using Quillet::Utility::NormalizeForFileName;
using Quillet::Utility::PatternToFileName;

namespace {

using quillet_test::ScopedVariable;

// No pattern expanded at this moment has a date or time token, so the expected texts don't depend
// on it or on the time zone.
constexpr Int64 kMoment = 1709582582;

// The wstring copies the text before the returned object dies at the end of the statement; a view
// of it alone would dangle.
std::wstring Normalized(const wchar_t* path, int limit = 260) {
    return std::wstring(std::wstring_view(NormalizeForFileName(path, limit)));
}

// Fixes the directory that relative patterns are anchored in, so the expected paths don't depend
// on where the test binary lies.
class PosixFileNamePattern : public testing::Test {
  protected:
    // The directory ends in "/" because it is put before a relative name as it stands. With "user"
    // removed, {MDC:user} finds no value and stays in its braces.
    void SetUp() override {
        m_savedDirectory = Quillet::gModuleDirectory;
        Quillet::gModuleDirectory = DString(StringView_Base<char>("/opt/apps/"));
        Quillet::ThreadContext::Map::Remove("user");
    }
    // Puts back only the directory. A test that sets "user" has to remove it itself.
    void TearDown() override { Quillet::gModuleDirectory = m_savedDirectory; }

    static std::wstring Expand(const char* pattern) {
        Int64 time = kMoment;
        return std::wstring(std::wstring_view(PatternToFileName(pattern, &time)));
    }

  private:
    DString m_savedDirectory;
};

}  // namespace

TEST(NormalizeForFileNamePosix, KeepsSlashesAndTheRoot) {
    struct Case {
        const wchar_t* path;
        int limit;
        const wchar_t* expected;
    };
    // The limit applies to the directory and to the name separately, and the root is not counted:
    // with 5, "/" stays, "var/logs/" becomes "var/l" and "app.log" becomes "app.l". A control
    // character ends only the part it stands in, so after "/var/lo" the name still follows,
    // without a separator.
    const Case cases[] = {
        {L"/var/log/app:1.log", 260, L"/var/log/app_1.log"},
        {L"/var/log/a*b?.log", 260, L"/var/log/a_b_.log"},
        {L"logs/app.log", 260, L"logs/app.log"},
        {L"/var/log/a|b\\c.log", 260, L"/var/log/a|b\\c.log"},
        {L"C:\\logs\\a.log", 260, L"C_\\logs\\a.log"},  // no drive letters here
        {L"/var/lo\ngs/app.log", 260, L"/var/loapp.log"},
        {L"/var/log/a\tb.log", 260, L"/var/log/a"},
        {L"/var/logs/app.log", 5, L"/var/lapp.l"},
        {L"/var/logs/app.log", 0, L"/"},
        {L"logs/app.log", 0, L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Normalized(c.path, c.limit), c.expected);
    }
}

TEST(NormalizeForFileNamePosix, OverlongPartsStayBounded) {
    const std::wstring directory = std::wstring(400, L'd') + L"/";
    const std::wstring base(300, L'b');
    const std::wstring path = L"/" + directory + base + L".log";
    // The directory, without its root, is cut to 259 characters, and so is the base name. Base
    // name and extension together then stop at 260, which leaves only the dot of ".log".
    EXPECT_EQ(Normalized(path.c_str()),
              L"/" + directory.substr(0, 259) + base.substr(0, 259) + L".");
}

TEST_F(PosixFileNamePattern, AnchorsOnlyRelativePaths) {
    struct Case {
        const char* pattern;
        std::wstring expected;
    };
    // {ProcessName} gives the name of this test's executable, so renaming the binary changes the
    // first three results. {AppPath} already yields an absolute path and is not prefixed again. An
    // unknown token keeps its braces, but its colon becomes "_". {tab} writes a control character,
    // which ends the name after "a".
    const Case cases[] = {
        {"/var/log/{ProcessName}.log", L"/var/log/file_name_posix_test.log"},
        {"logs/{ProcessName}.log", L"/opt/apps/logs/file_name_posix_test.log"},
        {"logs\\{ProcessName}.log", L"/opt/apps/logs/file_name_posix_test.log"},
        {"\\var\\log\\a.log", L"/var/log/a.log"},  // a leading backslash makes it absolute
        {"{AppPath}x.log", L"/opt/apps/x.log"},
        {"", L"/opt/apps/"},
        {"{foo}.log", L"/opt/apps/{foo}.log"},
        {"{MDC:user}.log", L"/opt/apps/{MDC_user}.log"},
        {"{ProcessName:x}.log", L"/opt/apps/{ProcessName_x}.log"},
        {"a{tab}b.log", L"/opt/apps/a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.pattern), c.expected) << c.pattern;
    }
    // A null pattern gives the same result as an empty one, the bare directory.
    EXPECT_EQ(Expand(nullptr), L"/opt/apps/");
}

TEST_F(PosixFileNamePattern, SystemDirectories) {
    {
        // HOME as it stands, no separator added (unset, see home_path_posix_test).
        ScopedVariable home("HOME", "/home/user");
        EXPECT_EQ(Expand("{HomePath}\\app.log"), L"/home/user/app.log");
        EXPECT_EQ(Expand("{HomePath}app.log"), L"/home/userapp.log");
    }
    {
        ScopedVariable home("HOME", "/home/user/");
        EXPECT_EQ(Expand("{HomePath}app.log"), L"/home/user/app.log");
        // A value that does not fit the 260-byte buffer writes nothing.
        const std::string longHome = "/" + std::string(300, 'h') + "/";
        // With 302 characters the token expands to nothing, so what is left is the relative
        // "app.log", which is anchored in the module directory.
        ScopedVariable longer("HOME", longHome.c_str());
        EXPECT_EQ(Expand("{HomePath}app.log"), L"/opt/apps/app.log");
    }
    {
        ScopedVariable temp("TMPDIR", "/var/tmp/");
        EXPECT_EQ(Expand("{Temp}app.log"), L"/var/tmp/app.log");
    }
}

// The clock may tick during the call. If it reads 10 seconds before and 11 after, the call saw one
// of the two, so a match with either passes.
TEST(PatternToFileNamePosix, CurrentMomentOverloadReadsTheClock) {
    auto expand = [](Int64* time) {
        const char* pattern = "/l/{HH}{mm}{ss}";
        return std::wstring(std::wstring_view(time ? PatternToFileName(pattern, time)
                                                   : PatternToFileName(pattern)));
    };
    Int64 before = Quillet::os::NowSeconds();
    const std::wstring now = expand(nullptr);
    Int64 after = Quillet::os::NowSeconds();
    EXPECT_TRUE(now == expand(&before) || now == expand(&after)) << now.size();
}

// Runs outside the fixture, on the directory set at startup, and so relies on the other tests
// restoring it.
TEST(PatternToFileNamePosix, AnchorsInTheExecutablesDirectory) {
    const std::string executable = Quillet::os::ExecutablePath();
    // The + 1 keeps the final "/", which the expected path needs before "x.log".
    const std::string directory = executable.substr(0, executable.rfind('/') + 1);
    const std::wstring expected = std::wstring(directory.begin(), directory.end()) + L"x.log";
    Int64 time = kMoment;
    EXPECT_EQ(std::wstring_view(PatternToFileName("x.log", &time)), expected);
    EXPECT_EQ(std::wstring_view(PatternToFileName("{AppPath}x.log", &time)), expected);
}

// A value of dots alone becomes as many "_", also where the path's limit cuts it: behind the
// root, a value of 258 dots and more fills the path.
TEST_F(PosixFileNamePattern, AValueOfDotsCutAtThePathsLimitStillCannotClimb) {
    // The root and 258 characters make 259, all that the 260-byte expansion holds beside its
    // terminator. With 258 dots the closing "/" no longer fits, and with 259 or 300 the dots
    // themselves are cut, so each pattern ends in the same name.
    const std::wstring expected = L"/" + std::wstring(258, L'_');
    for (const int dots : {258, 259, 300}) {
        Quillet::ThreadContext::Map::Set("user", std::string(static_cast<std::size_t>(dots), '.'));
        EXPECT_EQ(Expand("/{MDC:user}/"), expected) << dots;
        EXPECT_EQ(Expand("/{MDC:user}"), expected) << dots;
    }
    Quillet::ThreadContext::Map::Remove("user");
}
