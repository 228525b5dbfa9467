#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "support/canary.h"
#include "support/own_folder.h"

namespace os = Quillet::os;

namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

  private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::string TempPath(const char* name) {
    return quillet_test::OwnTempFolder() + name;
}

std::string ReadAll(const std::string& path) {
    std::string content;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[256];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            content.append(buffer, count);
        std::fclose(file);
    }
    return content;
}

void WriteAll(const std::string& path, const std::string& content) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(content.data(), 1, content.size(), file);
    std::fclose(file);
}

// Whether a child process can open the file for writing the same way.
bool ChildCanOpenDenyWrite(const std::string& path) {
    pid_t child = ::fork();
    if (child == 0) {
        std::FILE* stream = os::OpenDenyWrite(path.c_str());
        ::_exit(stream ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

TEST(OsPosix, TempDirectoryRules) {
    struct Case {
        const char* tmpdir;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "/tmp/"},        {"", "/tmp/"},
        {"/var/tmp", "/var/tmp/"}, {"/var/tmp/", "/var/tmp/"},
        {"relative", "relative/"},
    };
    for (const Case& c : cases) {
        ScopedEnv env("TMPDIR", c.tmpdir);
        char out[64];
        int length = os::TempDirectory(out, sizeof out);
        EXPECT_STREQ(out, c.expected) << (c.tmpdir ? c.tmpdir : "(unset)");
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected)));
    }
}

TEST(OsPosix, DirectoryThatDoesNotFitGivesNothing) {
    ScopedEnv env("TMPDIR", "/var/tmp");  // needs 9 characters and the NUL
    for (int size = 0; size <= 12; ++size) {
        quillet_test::CanaryBuffer buffer(size);
        int length = os::TempDirectory(buffer.data(), size);
        EXPECT_TRUE(buffer.GuardsIntact()) << size;
        if (size >= 10) {
            EXPECT_EQ(length, 9);
            EXPECT_EQ(buffer.Text(), "/var/tmp/");
        } else {
            EXPECT_EQ(length, 0) << size;
            if (size > 0) {
                EXPECT_EQ(buffer.data()[0], '\0') << size;
            }
        }
    }
    std::string longDirectory(5000, 'd');
    ScopedEnv tooLong("TMPDIR", ("/" + longDirectory).c_str());
    char out[260];
    EXPECT_EQ(os::TempDirectory(out, sizeof out), 0);
    EXPECT_STREQ(out, "");
}

TEST(OsPosix, HomeDirectory) {
    char out[64];
    {
        ScopedEnv env("HOME", "/home/someone");
        EXPECT_EQ(os::HomeDirectory(out, sizeof out), 13);
        EXPECT_STREQ(out, "/home/someone");
    }
    {
        // Unset and empty alike leave the answer to the password database.
        ScopedEnv env("HOME", nullptr);
        const int unset = os::HomeDirectory(out, sizeof out);
        const std::string fromDatabase = out;
        ScopedEnv empty("HOME", "");
        EXPECT_EQ(os::HomeDirectory(out, sizeof out), unset);
        EXPECT_EQ(out, fromDatabase);
    }
}

TEST(OsPosix, DenyWriteRefusesASecondWriterButNotReaders) {
    std::string path = TempPath("deny_write.log");
    std::remove(path.c_str());
    std::FILE* first = os::OpenDenyWrite(path.c_str());
    ASSERT_NE(first, nullptr);
    std::fputs("held line\r\n", first);
    std::fflush(first);

    // A second writer, in this process or another, fails and leaves the text alone.
    EXPECT_EQ(os::OpenDenyWrite(path.c_str()), nullptr);
    EXPECT_FALSE(ChildCanOpenDenyWrite(path));
    EXPECT_EQ(ReadAll(path), "held line\r\n");  // readers still read, nothing was truncated

    std::fclose(first);
    EXPECT_TRUE(ChildCanOpenDenyWrite(path));
    EXPECT_EQ(ReadAll(path), "");  // a free file is truncated by the next opener
    std::remove(path.c_str());
}

TEST(OsPosix, DenyWriteTruncatesAndWritesBytesAsGiven) {
    std::string path = TempPath("deny_write_truncate.log");
    WriteAll(path, "old content that is longer");
    std::FILE* stream = os::OpenDenyWrite(path.c_str());
    ASSERT_NE(stream, nullptr);
    std::fputs("new\r\n", stream);
    std::fclose(stream);
    EXPECT_EQ(ReadAll(path), "new\r\n");
    std::remove(path.c_str());

    EXPECT_EQ(os::OpenDenyWrite((TempPath("no-such-dir/x.log")).c_str()), nullptr);
    EXPECT_EQ(os::OpenDenyWrite(nullptr), nullptr);
}

TEST(OsPosix, ErrorText) {
    char out[256];
    int length = os::ErrorText(ENOENT, out, sizeof out);
    EXPECT_GT(length, 0);
    EXPECT_STREQ(out, std::strerror(ENOENT));
    EXPECT_EQ(length, static_cast<int>(std::strlen(out)));

    // Codes the C library knows only as "Unknown error N" have no text.
    for (Quillet::ULong code : {Quillet::ULong{99999}, Quillet::ULong{0x80000000u}}) {
        std::strcpy(out, "stale");
        EXPECT_EQ(os::ErrorText(code, out, sizeof out), 0) << code;
        EXPECT_STREQ(out, "");
    }

    char tiny[4] = "abc";
    EXPECT_EQ(os::ErrorText(ENOENT, tiny, sizeof tiny), 0);
    EXPECT_STREQ(tiny, "");
    EXPECT_EQ(os::ErrorText(ENOENT, tiny, 0), 0);

    errno = EACCES;
    EXPECT_EQ(os::LastError(), static_cast<Quillet::ULong>(EACCES));
}

TEST(OsPosix, ProcessAndPaths) {
    EXPECT_EQ(os::PathSeparator(), '/');
    EXPECT_EQ(os::ProcessId(), static_cast<Quillet::ULong>(::getpid()));
    EXPECT_EQ(os::ThreadId(), static_cast<Quillet::ULong>(::syscall(SYS_gettid)));
    Quillet::ULong other = 0;
    std::thread([&] { other = os::ThreadId(); }).join();
    EXPECT_NE(other, os::ThreadId());

    std::string executable = os::ExecutablePath();
    ASSERT_FALSE(executable.empty());
    EXPECT_EQ(executable.front(), '/');
    struct stat info {};
    EXPECT_EQ(::stat(executable.c_str(), &info), 0);
    EXPECT_FALSE(os::LibraryPath().empty());
}

TEST(OsPosix, CurrentDirectoryIsNeverCut) {
    std::string original = os::CurrentDirectory();
    ASSERT_FALSE(original.empty());
    // Deeper than the first guess of the buffer size.
    std::string deep = TempPath("cwd");
    ::mkdir(deep.c_str(), 0755);
    for (int i = 0; i < 12; ++i) {
        deep += "/" + std::string(40, static_cast<char>('a' + i));
        ::mkdir(deep.c_str(), 0755);
    }
    ASSERT_EQ(::chdir(deep.c_str()), 0);
    std::string seen = os::CurrentDirectory();
    char* resolved = ::realpath(deep.c_str(), nullptr);
    EXPECT_EQ(seen, resolved);
    std::free(resolved);
    ASSERT_EQ(::chdir(original.c_str()), 0);
}

TEST(OsPosix, LocalTimeAndNow) {
    ScopedEnv tz("TZ", "UTC");
    ::tzset();
    std::tm moment{};
    ASSERT_TRUE(os::LocalTime(86400 + 3661, moment));
    EXPECT_EQ(moment.tm_year, 70);
    EXPECT_EQ(moment.tm_mday, 2);
    EXPECT_EQ(moment.tm_hour, 1);
    EXPECT_EQ(moment.tm_min, 1);
    EXPECT_EQ(moment.tm_sec, 1);

    Quillet::Int64 seconds = 0;
    unsigned short milliseconds = 0;
    os::Now(seconds, milliseconds);
    EXPECT_LT(milliseconds, 1000);
    EXPECT_GE(os::NowSeconds(), seconds);
    EXPECT_GT(seconds, 1600000000);  // a plausible clock, not a timing check
}

TEST(OsPosix, WidenStopsAtWholeCharacters) {
    wchar_t out[8];
    EXPECT_EQ(os::WidenFromProcessCodePage("abc\xC3\xA9", -1, out, 8), 4);
    EXPECT_EQ(std::wstring(out), L"abc\u00e9");
}

TEST(OsPosix, SplitPath) {
    struct Case {
        const wchar_t* path;
        const wchar_t* drive;
        const wchar_t* directory;
        const wchar_t* baseName;
        const wchar_t* extension;
    };
    const Case cases[] = {
        {L"/var/log/app.log", L"/", L"var/log/", L"app", L".log"},
        {L"/app.log", L"/", L"", L"app", L".log"},
        {L"logs/app.1.txt", L"", L"logs/", L"app.1", L".txt"},
        {L"app", L"", L"", L"app", L""},
        {L"a.b/c", L"", L"a.b/", L"c", L""},
        {L".hidden", L"", L"", L"", L".hidden"},
        {L"dir/", L"", L"dir/", L"", L""},
        {L"/", L"/", L"", L"", L""},
        {L"C:\\x\\y.z", L"", L"", L"C:\\x\\y", L".z"},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        wchar_t drive[os::kPathPartSize], directory[os::kPathPartSize];
        wchar_t baseName[os::kPathPartSize], extension[os::kPathPartSize];
        os::SplitPath(c.path, drive, directory, baseName, extension);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(directory, c.directory) << c.path;
        EXPECT_STREQ(baseName, c.baseName) << c.path;
        EXPECT_STREQ(extension, c.extension) << c.path;
    }

    std::wstring longName = L"/d/" + std::wstring(400, L'n') + L".ext";
    wchar_t baseName[os::kPathPartSize], extension[os::kPathPartSize];
    os::SplitPath(longName.c_str(), nullptr, nullptr, baseName, extension);
    EXPECT_EQ(std::wstring(baseName), std::wstring(os::kPathPartSize - 1, L'n'));
    EXPECT_STREQ(extension, L".ext");
    EXPECT_STREQ(os::FileNameReplacedCharacters(), L"#*,:<>?^");
}
