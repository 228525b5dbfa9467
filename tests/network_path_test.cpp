// Network paths and the \\?\ and \\.\ forms under the Windows rules, which run on every
// platform: a path that begins with two backslashes is already absolute, so it is never
// anchored in the executable's directory, and the prefix of the \\?\ and \\.\ forms is never
// cleaned. A path with one leading backslash is still anchored.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/ascii_text.h"

#include "levels_time/path_rules.h"
#include "pattern/file_name_path.h"
#include "pattern/file_name_tokens.h"
#include "quillet/thread_context.h"
#include "startup/module.h"

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Quillet::Int64;

namespace {

using quillet_test::Narrow;
using quillet_test::Wide;

class NetworkPathPattern : public testing::Test {
  protected:
    void SetUp() override {
        m_savedDirectory = Quillet::gModuleDirectory;
        Quillet::gModuleDirectory = Narrow("C:\\Apps\\");
    }
    void TearDown() override {
        Quillet::gModuleDirectory = m_savedDirectory;
        Quillet::GlobalContext::Map::Remove("share");
    }

    static std::wstring Expand(const char* pattern) {
        const Int64 time = 0;
        return std::wstring(std::wstring_view(Quillet::Utility::ExpandFileNamePattern(
            pattern, &time, Quillet::Paths::WindowsPathRules())));
    }

  private:
    DString m_savedDirectory;
};

}  // namespace

TEST_F(NetworkPathPattern, TwoLeadingBackslashesAreNotAnchored) {
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"\\\\server\\share\\x.log", "\\\\server\\share\\x.log"},
        {"\\\\server\\share\\a:b?.log", "\\\\server\\share\\a_b_.log"},
        {"\\\\?\\C:\\logs\\x.log", "\\\\?\\C:\\logs\\x.log"},
        {"\\\\?\\C:\\logs\\a:b.log", "\\\\?\\C:\\logs\\a_b.log"},
        {"\\\\?\\UNC\\server\\share\\x?.log", "\\\\?\\UNC\\server\\share\\x_.log"},
        {"\\\\.\\C:\\logs\\x.log", "\\\\.\\C:\\logs\\x.log"},
        // One backslash is no network path: anchored, and a "?" behind it is cleaned.
        {"\\logs\\a.log", "C:\\Apps\\\\logs\\a.log"},
        {"\\?\\x.log", "C:\\Apps\\\\_\\x.log"},
        {"C:\\logs\\x.log", "C:\\logs\\x.log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.pattern), Wide(c.expected)) << c.pattern;
    }
}

TEST_F(NetworkPathPattern, ATokenThatGivesANetworkPathIsNotAnchored) {
    // A configured share, as {Temp} or {HomePath} on a share gives one.
    Quillet::GlobalContext::Map::Set("share", "\\\\server\\share");
    EXPECT_EQ(Expand("{GlobalMap:share}\\x.log"), L"\\\\server\\share\\x.log");

    // A host that runs from a share.
    Quillet::gModuleDirectory = Narrow("\\\\server\\share\\Apps\\");
    EXPECT_EQ(Expand("{AppPath}x.log"), L"\\\\server\\share\\Apps\\x.log");
    EXPECT_EQ(Expand("logs\\x.log"), L"\\\\server\\share\\Apps\\logs\\x.log");
    EXPECT_EQ(Expand(""), L"\\\\server\\share\\Apps\\");
}

TEST(NetworkPathNormalize, ThePrefixOfTheVerbatimAndDeviceFormsStaysAsItIs) {
    auto normalized = [](const wchar_t* path, int limit = 260) {
        return std::wstring(std::wstring_view(
            Quillet::Paths::NormalizePath(path, limit, Quillet::Paths::WindowsPathRules())));
    };
    EXPECT_EQ(normalized(L"\\\\?\\C:\\logs\\x.log"), L"\\\\?\\C:\\logs\\x.log");
    EXPECT_EQ(normalized(L"\\\\?\\C:\\lo:gs\\x?.log"), L"\\\\?\\C:\\lo_gs\\x_.log");
    EXPECT_EQ(normalized(L"\\\\.\\C:\\x.log"), L"\\\\.\\C:\\x.log");
    EXPECT_EQ(normalized(L"\\\\?\\UNC\\server\\share\\x.log"), L"\\\\?\\UNC\\server\\share\\x.log");
    EXPECT_EQ(normalized(L"\\\\server\\share\\x.log"), L"\\\\server\\share\\x.log");
    // The prefix and its drive are the path's root: like a drive, the limit does not count them.
    EXPECT_EQ(normalized(L"\\\\?\\C:\\logs\\x.log", 0), L"\\\\?\\C:");
    EXPECT_EQ(normalized(L"\\\\?\\C:\\logs\\app.log", 5), L"\\\\?\\C:\\logsapp.l");
    // Not a prefix: one leading backslash, or "?" as a server name's second character.
    EXPECT_EQ(normalized(L"\\?\\C:\\x.log"), L"\\_\\C_\\x.log");
    EXPECT_EQ(normalized(L"\\\\a?\\x.log"), L"\\\\a_\\x.log");
}
