// Faults of the POSIX world: the diagnostic log on a full disk, a link, a FIFO or a device in
// its place, a write cut short, its file deleted or its directory made read-only or removed
// while it is open, an unreadable Quillet.ini, a garbage TZ, and HOME and TMPDIR unset or
// longer than their buffers.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
// GCC's optimiser sees uninitialised members inside <regex> under the sanitizers where
// there are none. clang has no such warning and rejects its name.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#pragma GCC diagnostic pop
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/text_files.h"

#include "pattern/file_name_tokens.h"
#include "pattern/token_handlers.h"
#include "platform/os.h"
#include "quillet/config.h"
#include "quillet/date_time.h"
#include "quillet/file_name.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "startup/module.h"
#include "support/canary.h"

namespace {

using quillet_test::ReadFile;

namespace fs = std::filesystem;
using Quillet::LogLog;
using quillet_test::CanaryBuffer;

fs::path FreshDirectory(const char* tag) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path directory = fs::temp_directory_path() /
                         ("quillet-fault-" + std::string(tag) + "-" + std::to_string(stamp));
    fs::create_directories(directory);
    return directory;
}

// Permission bits do not stop root, which these tests often run as.
bool RunningAsRoot() {
    return ::geteuid() == 0;
}

// Sets or removes an environment variable (and re-reads TZ) for the scope's lifetime.
class ScopedVariable {
  public:
    ScopedVariable(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        m_hadValue = std::getenv(name) != nullptr;
        Apply(value);
    }
    ScopedVariable(const char* name, const std::string& value)
        : ScopedVariable(name, value.c_str()) {}
    ~ScopedVariable() { Apply(m_hadValue ? m_old.c_str() : nullptr); }

  private:
    void Apply(const char* value) {
        if (value != nullptr) {
            setenv(m_name, value, 1);
        } else {
            unsetenv(m_name);
        }
        tzset();
    }
    const char* m_name;
    std::string m_old;
    bool m_hadValue = false;
};

void WriteSomeLines() {
    for (int i = 0; i < 100; ++i)
        LogLog::Write(80000, "line {$} of a fault test", i);
    LogLog::NewLine();
}

// A full disk: the file-size limit of a child process stands for it, so that every write past
// the opening banner is refused. The writes are dropped, and Close closes once.
TEST(LogFaults, FullDiskDropsWritesAndCloses) {
    const fs::path directory = FreshDirectory("full");
    const fs::path log = directory / "a.log";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        LogLog::Close();
        if (!LogLog::Open(log.c_str())) ::_exit(1);
        rlimit full{};
        ::getrlimit(RLIMIT_FSIZE, &full);
        full.rlim_cur = static_cast<rlim_t>(fs::file_size(log));
        ::setrlimit(RLIMIT_FSIZE, &full);
        WriteSomeLines();
        LogLog::Write(50000, "{$}", std::string(100000, 'x'));
        LogLog::Close();
        const bool closed = !LogLog::IsEnable();
        LogLog::Close();
        ::_exit(closed && !LogLog::IsEnable() ? 0 : 2);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(fs::file_size(log), 85u);
    fs::remove_all(directory);
}

// The log's name is predictable: a link planted in its place must not make the open write
// through it (and truncate the link's target), whether the target exists or not.
TEST(LogFaults, ALinkInTheLogsPlaceIsNotFollowed) {
    const fs::path directory = FreshDirectory("link");
    const fs::path target = directory / "precious.txt";
    const fs::path log = directory / "Quillet.host.PID-1.log";
    quillet_test::WriteFile(target, "keep me");
    fs::create_symlink(target, log);
    EXPECT_FALSE(LogLog::Open(log.c_str()));
    EXPECT_FALSE(LogLog::IsEnable());
    LogLog::Close();
    EXPECT_EQ(ReadFile(target), "keep me");

    fs::remove(log);
    fs::create_symlink(directory / "missing.txt", log);
    EXPECT_FALSE(LogLog::Open(log.c_str()));
    LogLog::Close();
    EXPECT_FALSE(fs::exists(directory / "missing.txt"));
    fs::remove_all(directory);
}

// Only a regular file with no other name is taken for the log: a FIFO would stop the host once
// a pipe's worth of lines is written, a hard link's other name would lose its file's bytes,
// and a device is no log. Each is refused and left as it was.
TEST(LogFaults, OnlyARegularFileWithOneNameIsTheLog) {
    const fs::path directory = FreshDirectory("planted");
    const fs::path log = directory / "Quillet.host.PID-1.log";
    const fs::path precious = directory / "precious.txt";
    const auto fifo = [&] {
        EXPECT_EQ(::mkfifo(log.c_str(), 0600), 0);
        return log;
    };
    const auto hardLink = [&] {
        quillet_test::WriteFile(precious, "keep me");
        fs::create_hard_link(precious, log);
        return log;
    };
    const auto device = [] { return fs::path("/dev/full"); };
    const std::pair<const char*, std::function<fs::path()>> cases[] = {
        {"FIFO", fifo}, {"hard link", hardLink}, {"device", device}};
    for (const auto& [label, plant] : cases) {
        fs::remove(log);
        const fs::path path = plant();
        const fs::file_type type = fs::symlink_status(path).type();
        EXPECT_FALSE(LogLog::Open(path.c_str())) << label;
        EXPECT_FALSE(LogLog::IsEnable()) << label;
        LogLog::Close();
        EXPECT_EQ(fs::symlink_status(path).type(), type) << label;
    }
    EXPECT_EQ(ReadFile(precious), "keep me");
    fs::remove_all(directory);
}

// Created readable by all, writable by its owner only, less what the umask takes away.
TEST(LogFaults, TheLogIsCreatedWithModeSixFourFourLessTheUmask) {
    const fs::path directory = FreshDirectory("mode");
    const std::pair<mode_t, fs::perms> cases[] = {
        {0000, fs::perms(0644)}, {0022, fs::perms(0644)}, {0077, fs::perms(0600)}};
    for (const auto& [mask, expected] : cases) {
        const fs::path log = directory / ("mask" + std::to_string(mask) + ".log");
        const mode_t old = ::umask(mask);
        const bool opened = LogLog::Open(log.c_str());
        ::umask(old);
        ASSERT_TRUE(opened);
        LogLog::Close();
        EXPECT_EQ(fs::status(log).permissions(), expected) << "umask " << mask;
    }
    fs::remove_all(directory);
}

// A line is whole or absent: a write that the file system cuts short leaves a fragment, and
// the next line, written once there is room again, starts on a line of its own. The file-size
// limit of a child process stands for the full disk: the write that crosses it is cut short,
// the next ones are refused.
TEST(LogFaults, TheLineAfterACutOneStartsOnANewLine) {
    const fs::path directory = FreshDirectory("short");
    const fs::path log = directory / "a.log";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit unlimited = limit;
        LogLog::Close();
        if (!LogLog::Open(log.c_str())) ::_exit(1);
        LogLog::Write(80000, "first line, whole");
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(log)) + 20;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LogLog::Write(80000, "second line, cut after 20 bytes");
        LogLog::Write(80000, "third line, refused");
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        LogLog::Write(80000, "fourth line, whole again");
        LogLog::Write(80000, "fifth line, whole");
        LogLog::Close();
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string content = ReadFile(log);
    fs::remove_all(directory);
    const std::regex whole(R"([ A-Z] \d{8} \d{2}:\d{2}:\d{2}\.\d{3} \[[0-9A-F]{5,8}\] - .*)");
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = content.find("\r\n", at)) != std::string::npos;
         at = end + 2)
        lines.push_back(content.substr(at, end - at));
    std::vector<std::string> texts;
    for (const std::string& line : lines) {
        if (line.empty() || line.find_first_not_of("*- ") == std::string::npos) continue;
        if (std::regex_match(line, whole)) {
            texts.push_back(line.substr(line.find(" - ") + 3));
        } else {
            EXPECT_LE(line.size(), 20u) << "only the cut fragment may be a partial line: " << line;
        }
    }
    const std::vector<std::string> expected = {"first line, whole", "fourth line, whole again",
                                               "fifth line, whole"};
    EXPECT_EQ(texts, expected) << content;
}

TEST(LogFaults, FileDeletedWhileOpenKeepsWritingAndCloses) {
    const fs::path directory = FreshDirectory("deleted");
    const fs::path file = directory / "a.log";
    ASSERT_TRUE(LogLog::Open(file.c_str()));
    fs::remove(file);
    WriteSomeLines();
    LogLog::Close();
    EXPECT_FALSE(LogLog::IsEnable());
    EXPECT_FALSE(fs::exists(file));
    // The name is free again: a new log takes it.
    ASSERT_TRUE(LogLog::Open(file.c_str()));
    LogLog::Close();
    EXPECT_EQ(fs::file_size(file), 170u);
    fs::remove_all(directory);
}

TEST(LogFaults, DirectoryRemovedWhileOpenThenOpenFails) {
    const fs::path directory = FreshDirectory("removed");
    const fs::path file = directory / "a.log";
    ASSERT_TRUE(LogLog::Open(file.c_str()));
    fs::remove_all(directory);
    WriteSomeLines();
    LogLog::Close();
    EXPECT_FALSE(LogLog::IsEnable());
    EXPECT_FALSE(LogLog::Open(file.c_str()));
    EXPECT_FALSE(LogLog::IsEnable());
    LogLog::Close();
}

TEST(LogFaults, DirectoryMadeReadOnlyWhileOpen) {
    const fs::path directory = FreshDirectory("readonly");
    const fs::path file = directory / "a.log";
    ASSERT_TRUE(LogLog::Open(file.c_str()));
    ASSERT_EQ(::chmod(directory.c_str(), 0555), 0);
    LogLog::Write(50000, "still written");
    LogLog::Close();
    const std::string content = ReadFile(file);
    EXPECT_NE(content.find(" - still written\r\n"), std::string::npos);
    EXPECT_EQ(content.substr(content.size() - 85, 3), "\r\n-");

    const bool opened = LogLog::Open((directory / "b.log").c_str());
    LogLog::Close();
    ::chmod(directory.c_str(), 0755);
    fs::remove_all(directory);
    if (RunningAsRoot()) GTEST_SKIP() << "root may create files in a read-only directory";
    EXPECT_FALSE(opened);
}

TEST(ConfigurationFaults, UnreadableIniReadsAsNoFile) {
    if (RunningAsRoot()) GTEST_SKIP() << "root reads a file without read permission";
    const fs::path directory = FreshDirectory("unreadable");
    {
        std::ofstream out(directory / "Quillet.ini");
        out << "[Quillet]\nEnableLogLog=1\n";
    }
    ASSERT_EQ(::chmod((directory / "Quillet.ini").c_str(), 0), 0);
    const auto tree = Brontal::Utility::BSTINI::LoadFile((directory / "Quillet.ini").string());
    EXPECT_FALSE(tree.Into("Quillet").TryGet("EnableLogLog", false));

    Quillet::Startup::Detach();
    Quillet::Startup::Attach((directory / "host").string());
    EXPECT_FALSE(Quillet::Utility::IsLogOn());
    EXPECT_FALSE(LogLog::IsEnable());
    Quillet::Startup::Detach();
    Quillet::Startup::Attach();
    fs::remove_all(directory);
}

bool IsStamp(std::string_view text) {
    // yyyy-MM-dd HH:mm:ss, 19 characters, or longer only in the year.
    if (text.size() < 19) return false;
    const std::string_view tail = text.substr(text.size() - 15);
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const bool separator = i == 0 || i == 3 || i == 6 || i == 9 || i == 12;
        if (!separator && (tail[i] < '0' || tail[i] > '9')) return false;
    }
    return true;
}

TEST(TimeFaults, GarbageZoneStillGivesWellFormedTimes) {
    const std::string huge(10000, 'A');
    for (const char* zone : {"garbage", ":/nonexistent/zone", "", "UTC+99999", "<+-->1",
                             "XYZ-25:99:99DST,M13.9.9/99,J999", huge.c_str()}) {
        SCOPED_TRACE(std::string(zone).substr(0, 40));
        const ScopedVariable tz("TZ", zone);
        const auto now = std::chrono::time_point_cast<Quillet::DateTime::TimePoint::duration>(
            std::chrono::system_clock::now());
        const Quillet::DateTime::TimePoint point(now.time_since_epoch());
        EXPECT_TRUE(IsStamp(std::string_view(Quillet::Utility::toYMDHMS(point))));
        const auto parts = Quillet::DateTime::Now();
        EXPECT_GE(parts.tm_mon, 0);
        EXPECT_LE(parts.tm_mon, 11);

        Quillet::LoggingEvent event;
        event.time = std::time(nullptr);
        char out[64];
        Quillet::PatternToString::Convert(
            "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}", out, sizeof out,
            [&event](const char* token, int length, char* at, int room) {
                return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
            });
        EXPECT_TRUE(IsStamp(out)) << out;

        for (Quillet::Int64 extreme : {LLONG_MIN, LLONG_MAX, -1LL}) {
            CanaryBuffer text(32);
            event.time = extreme;
            const int count = Quillet::PatternToString::Convert(
                "{yyyy}{MM}{dd}{HH}{mm}{ss}", text.data(), text.size(),
                [&event](const char* token, int length, char* at, int room) {
                    return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
                });
            EXPECT_TRUE(text.GuardsIntact());
            EXPECT_EQ(static_cast<int>(text.Text().size()), count);
        }
    }
}

TEST(TimeFaults, GarbageZoneStillGivesWellFormedLogLines) {
    const fs::path directory = FreshDirectory("zone");
    const fs::path file = directory / "a.log";
    {
        const ScopedVariable tz("TZ", "garbage,,,");
        ASSERT_TRUE(LogLog::Open(file.c_str()));
        LogLog::Write(70000, "zone");
        LogLog::Close();
    }
    const std::string content = ReadFile(file);
    const std::size_t line = content.find("W ");
    ASSERT_NE(line, std::string::npos);
    EXPECT_EQ(content.compare(line + 34, 6, "zone\r\n"), 0) << content.substr(line, 40);
    fs::remove_all(directory);
}

std::string FileNameToken(const char* pattern) {
    const Quillet::Int64 moment = 1709611382;
    CanaryBuffer out(1024);
    const int count = Quillet::PatternToString::Convert(
        pattern, out.data(), out.size(),
        [&moment](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_FileName(token, length, at, room, &moment);
        });
    EXPECT_TRUE(out.GuardsIntact());
    EXPECT_EQ(static_cast<int>(out.Text().size()), count);
    return out.Text();
}

// HOME unset: the password database answers (see home_path_posix_test).
TEST(EnvironmentFaults, HomeAndTempUnset) {
    const ScopedVariable home("HOME", nullptr);
    const ScopedVariable temp("TMPDIR", nullptr);
    char fromDatabase[260];
    Quillet::os::HomeDirectory(fromDatabase, sizeof fromDatabase);
    EXPECT_EQ(FileNameToken("[{HomePath}]"), std::string("[") + fromDatabase + "]");
    EXPECT_EQ(FileNameToken("[{Temp}]"), "[/tmp/]");
}

// The two directories fit a buffer of 260 bytes with their NUL; the temporary directory gets
// a separator when the value lacks it, the home is written as it stands. Longer values write
// nothing.
TEST(EnvironmentFaults, HomeAndTempLongerThanTheirBuffers) {
    struct Case {
        std::string value;
        std::string temp;
        std::string home;
    };
    const std::string fits = "/" + std::string(257, 'd') + "/";         // 259 characters
    const std::string fitsWithSeparator = "/" + std::string(257, 'd');  // 258, gets its "/"
    const std::string tooLong = "/" + std::string(258, 'd') + "/";      // 260 characters
    const std::string longest = "/" + std::string(258, 'd');            // 259, none added
    const Case cases[] = {
        {fits, fits, fits},
        {fitsWithSeparator, fitsWithSeparator + "/", fitsWithSeparator},
        {tooLong, "", ""},
        {longest, "", longest},
        {"/" + std::string(1 << 20, 'd'), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.size());
        const ScopedVariable home("HOME", c.value);
        const ScopedVariable temp("TMPDIR", c.value);
        EXPECT_EQ(FileNameToken("{HomePath}"), c.home);
        EXPECT_EQ(FileNameToken("{Temp}"), c.temp);
        Quillet::Int64 moment = 1709611382;
        const auto path = Quillet::Utility::PatternToFileName("{HomePath}{Temp}x.log", &moment);
        EXPECT_LE(path.GetLength(), 3 * 260);
    }
}

}  // namespace
