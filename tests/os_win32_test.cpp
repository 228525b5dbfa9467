// The os layer over the Windows calls: bounds of every text it writes, and the moments the
// runtime's local time refuses.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "support/all_or_nothing.h"

namespace os = Quillet::os;
using quillet_test::ExpectAllOrNothing;

namespace {

// Sets (or with null removes) a variable in both the runtime's and the system's environment
// for the scope's lifetime.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        Put(value);
    }
    ~ScopedEnv() { Put(m_old ? m_old->c_str() : nullptr); }

  private:
    void Put(const char* value) {
        // "NAME=" removes the variable.
        const std::string assignment = m_name + "=" + (value != nullptr ? value : "");
        _putenv(assignment.c_str());
    }
    std::string m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST(OsWin32, TempDirectoryEndsInABackslashAndFitsOrIsEmpty) {
    ScopedEnv tmp("TMP", "C:\\Tmp");
    ExpectAllOrNothing(12, "C:\\Tmp\\", os::TempDirectory);
}

TEST(OsWin32, HomeDirectoryIsTheProfileAsItStands) {
    {
        ScopedEnv profile("USERPROFILE", "C:\\Users\\someone");
        ExpectAllOrNothing(20, "C:\\Users\\someone", os::HomeDirectory);
    }
    ScopedEnv unset("USERPROFILE", nullptr);
    ExpectAllOrNothing(4, "", os::HomeDirectory);
}

TEST(OsWin32, ErrorTextIsTheSystemTextOrNothing) {
    char text[512];
    const int length = os::ErrorText(ERROR_ACCESS_DENIED, text, sizeof text);
    ASSERT_GT(length, 2);
    EXPECT_EQ(std::string(text + length - 2), "\r\n");
    ExpectAllOrNothing(length + 2, std::string(text, length), [](char* out, int size) {
        return os::ErrorText(ERROR_ACCESS_DENIED, out, size);
    });
    EXPECT_EQ(os::ErrorText(0x20000001, text, sizeof text), 0);
    EXPECT_STREQ(text, "");
}

TEST(OsWin32, LocalTimeRefusesMomentsOutsideTheRuntimesRange) {
    // The runtime's local time covers 1970 to 3000; POSIX goes further either way.
    std::tm local{};
    EXPECT_TRUE(os::LocalTime(0, local));
    EXPECT_TRUE(os::LocalTime(1709582582, local));
    EXPECT_FALSE(os::LocalTime(-1, local));
    EXPECT_FALSE(os::LocalTime(32535215999 + 86400, local));
}

// The clock read from the system stands where the runtime's own clock does, to the second.
TEST(OsWin32, NowIsTheRuntimesTimeOfDay) {
    const __time64_t before = _time64(nullptr);
    Quillet::Int64 seconds = 0;
    unsigned short milliseconds = 0;
    os::Now(seconds, milliseconds);
    const __time64_t after = _time64(nullptr);
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
    EXPECT_LT(milliseconds, 1000);
    EXPECT_GE(os::NowSeconds(), seconds);
}

TEST(OsWin32, PathsOfTheProcess) {
    char directory[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    EXPECT_EQ(os::CurrentDirectory(), std::string(directory, length));
    // The library's objects are linked into this program, so it is the library's file too.
    EXPECT_EQ(os::LibraryPath(), os::ExecutablePath());
    EXPECT_TRUE(os::ExecutablePath().ends_with("\\os_win32_test.exe"));
    EXPECT_EQ(os::ProcessId(), GetCurrentProcessId());
    EXPECT_EQ(os::ThreadId(), GetCurrentThreadId());
}

TEST(OsWin32, NullPathSplitsIntoEmptyParts) {
    wchar_t parts[4][os::kPathPartSize] = {L"x", L"x", L"x", L"x"};
    os::SplitPath(nullptr, parts[0], parts[1], parts[2], parts[3]);
    for (const auto& part : parts)
        EXPECT_EQ(std::wstring(part), L"");
}
