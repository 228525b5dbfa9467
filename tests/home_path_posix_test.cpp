// {HomePath} on POSIX: HOME as it stands, as Windows writes USERPROFILE, so that one pattern
// reads the same on both; without HOME the home directory of the password database; without
// that, nothing.

#include <pwd.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "support/ascii_text.h"

#include "platform/os.h"
#include "quillet/file_name.h"
#include "startup/module.h"
#include "support/scoped_variable.h"

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Quillet::Int64;
using quillet_test::ScopedVariable;

namespace {

using quillet_test::Wide;

std::string Home() {
    char out[260];
    const int length = Quillet::os::HomeDirectory(out, sizeof out);
    EXPECT_EQ(std::string_view(out).size(), static_cast<std::size_t>(length));
    return std::string(out, static_cast<std::size_t>(length));
}

std::wstring Expand(const char* pattern) {
    const DString saved = Quillet::gModuleDirectory;
    Quillet::gModuleDirectory = DString(StringView_Base<char>("/opt/app/"));
    Int64 time = 0;
    std::wstring path(std::wstring_view(Quillet::Utility::PatternToFileName(pattern, &time)));
    Quillet::gModuleDirectory = saved;
    return path;
}

// The calling user's home directory in the password database; empty when it has none.
std::string PasswordDatabaseHome() {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->pw_dir;
}

}  // namespace

TEST(HomePathPosix, HomeIsWrittenAsItStands) {
    ScopedVariable home("HOME", "/home/alice");
    EXPECT_EQ(Home(), "/home/alice");
    EXPECT_EQ(Expand("{HomePath}\\app.log"), L"/home/alice/app.log");
    EXPECT_EQ(Expand("{HomePath}/app.log"), L"/home/alice/app.log");

    ScopedVariable slashed("HOME", "/home/alice/");
    EXPECT_EQ(Home(), "/home/alice/");
}

TEST(HomePathPosix, WithoutHomeThePasswordDatabaseAnswers) {
    const std::string expected = PasswordDatabaseHome();
    if (expected.empty()) GTEST_SKIP() << "the user has no entry in the password database";
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        ScopedVariable home("HOME", value);
        EXPECT_EQ(Home(), expected) << (value ? "empty" : "unset");
        EXPECT_EQ(Expand("{HomePath}\\app.log"), Wide(expected + "/app.log"));
    }
}

TEST(HomePathPosix, WithoutHomeAndWithoutAnEntryTheTokenWritesNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can take a user id without an entry";
    // A user id far beyond those a system hands out, in a child process of its own.
    EXPECT_EXIT(
        {
            unsetenv("HOME");
            if (setuid(2000000123) != 0) _exit(3);
            if (getpwuid(getuid()) != nullptr) _exit(4);
            _exit(Home().empty() && Expand("{HomePath}app.log") == L"/opt/app/app.log" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
