// Network paths through the exported functions on Windows, with the runtime's own split: a
// path that begins with two backslashes is absolute, whether the pattern, a system directory
// or the host's own directory gives it.
//
// Wine runs a host from a share (through a dosdevices/unc link) but reports its path without
// the leading backslashes, so a host on a share is simulated here by the directory that
// start-up records for it.

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/ascii_text.h"

#include "quillet/file_name.h"
#include "startup/module.h"

using Brontal::Utility::String::DString;

namespace {

using quillet_test::Wide;

std::wstring Expand(const char* pattern) {
    Quillet::Int64 moment = 0;
    return std::wstring(std::wstring_view(Quillet::Utility::PatternToFileName(pattern, &moment)));
}

// Sets the directory that start-up recorded, and an environment variable, for one test.
class HostDirectory {
  public:
    explicit HostDirectory(const char* directory) : m_saved(Quillet::gModuleDirectory) {
        Quillet::gModuleDirectory = DString(directory, static_cast<int>(std::strlen(directory)));
    }
    ~HostDirectory() { Quillet::gModuleDirectory = m_saved; }

  private:
    DString m_saved;
};

class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        const char* old = std::getenv(name);
        m_old = old != nullptr ? old : "";
        _putenv_s(name, value);
    }
    ~ScopedVariable() { _putenv_s(m_name, m_old.c_str()); }

  private:
    const char* m_name;
    std::string m_old;
};

}  // namespace

TEST(NetworkPathWin32, PatternsThatBeginWithTwoBackslashesAreNotAnchored) {
    const HostDirectory host("C:\\Apps\\");
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"\\\\server\\share\\x.log", "\\\\server\\share\\x.log"},
        {"\\\\?\\C:\\logs\\x:y.log", "\\\\?\\C:\\logs\\x_y.log"},
        {"\\\\?\\UNC\\server\\share\\x.log", "\\\\?\\UNC\\server\\share\\x.log"},
        {"\\\\.\\C:\\logs\\x.log", "\\\\.\\C:\\logs\\x.log"},
        {"\\logs\\a.log", "C:\\Apps\\\\logs\\a.log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Expand(c.pattern), Wide(c.expected)) << c.pattern;
    }
    EXPECT_EQ(std::wstring_view(Quillet::Utility::NormalizeForFileName(L"\\\\?\\C:\\a?.log", 260)),
              L"\\\\?\\C:\\a_.log");
}

TEST(NetworkPathWin32, SystemDirectoriesOnAShareAreNotAnchored) {
    const HostDirectory host("C:\\Apps\\");
    const ScopedVariable profile("USERPROFILE", "\\\\server\\home\\alice");
    EXPECT_EQ(Expand("{HomePath}\\app.log"), L"\\\\server\\home\\alice\\app.log");
    const ScopedVariable tmp("TMP", "\\\\server\\tmp\\");
    EXPECT_EQ(Expand("{Temp}t.log"), L"\\\\server\\tmp\\t.log");
}

TEST(NetworkPathWin32, AHostOnAShareAnchorsInItsShare) {
    const HostDirectory host("\\\\server\\share\\Apps\\");
    EXPECT_EQ(Expand("{AppPath}x.log"), L"\\\\server\\share\\Apps\\x.log");
    EXPECT_EQ(Expand("logs\\x.log"), L"\\\\server\\share\\Apps\\logs\\x.log");
    EXPECT_EQ(Expand(""), L"\\\\server\\share\\Apps\\");
}
