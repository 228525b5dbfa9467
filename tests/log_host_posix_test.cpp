// The diagnostic log under what a host does around it on POSIX: it cancels a thread that is
// writing a line, it closes every descriptor above stderr and opens its own files, it loads the
// library again after the clock stepped, and a file may wait at the log's name that another
// user or an earlier process put there. Each case that changes descriptors or threads runs in
// a child process, whose exit status tells the parent what happened.

#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "support/log_banners.h"
#include "support/text_files.h"
#include "support/unique_name.h"

namespace {

namespace fs = std::filesystem;
using Quillet::LogLog;
using quillet_test::kClosingBanner;
using quillet_test::kOpeningBanner;
using quillet_test::ReadFile;
using quillet_test::WriteFile;

class LogInItsHost : public ::testing::Test {
  protected:
    void SetUp() override {
        LogLog::Close();
        directory = fs::temp_directory_path() / ("quillet-log-host-" + UniqueNameSuffix());
        fs::create_directories(directory);
        log = directory / "Quillet.host.log";
    }
    void TearDown() override {
        LogLog::Close();
        fs::remove_all(directory);
    }

    // Runs `body` in a child process; its exit status, or 128 and the signal that ended it.
    template <class Body>
    static int InChild(Body body) {
        const pid_t pid = ::fork();
        if (pid == 0) ::_exit(body());
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path directory;
    fs::path log;
};

// Every line between the banners is a whole line of ours: a prefix and CR LF.
bool HoldsWholeLinesOnly(const std::string& content) {
    if (!content.starts_with(kOpeningBanner) || !content.ends_with(kClosingBanner)) return false;
    const std::string body = content.substr(
        kOpeningBanner.size(), content.size() - kOpeningBanner.size() - kClosingBanner.size());
    for (const std::string& line : quillet_test::SplitLines(body)) {
        if (line.size() < 34 || line.compare(0, 2, "W ") != 0 || line.find("] - ") == line.npos)
            return false;
    }
    return true;
}

// Out of line, so that the frame that the cancellation unwinds holds no stack object of its own
// (AddressSanitizer leaves an unwound frame's guard bytes marked).
[[gnu::noinline]] void WriteALineOfTheCancelledWriter() {
    LogLog::Write(Quillet::WARN, "a line of the writer that is cancelled");
}

// The host cancels a thread that writes line after line (its only other cancellation point is
// its own test between lines): the thread ends, the others write on, the file stays whole.
TEST_F(LogInItsHost, ACancelledWriterEndsAloneAndTheFileStaysWhole) {
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        const int status = InChild([&] {
            if (!LogLog::Open(log.c_str())) return 10;
            pthread_t writer{};
            const auto writeOn = [](void*) -> void* {
                for (;;) {
                    WriteALineOfTheCancelledWriter();
                    ::pthread_testcancel();
                }
            };
            if (::pthread_create(&writer, nullptr, writeOn, nullptr) != 0) return 11;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::pthread_cancel(writer);
            void* result = nullptr;
            ::pthread_join(writer, &result);
            if (result != PTHREAD_CANCELED) return 12;
            LogLog::Write(Quillet::WARN, "a line after the cancellation");
            LogLog::Close();
            return 0;
        });
        ASSERT_EQ(status, 0) << "round " << round << " (134 is the abort of std::terminate)";
        const std::string content = ReadFile(log);
        EXPECT_TRUE(HoldsWholeLinesOnly(content)) << content.substr(0, 400);
        EXPECT_NE(content.find(" - a line after the cancellation\r\n"), std::string::npos);
    }
}

// What a careful daemon does at the top of main, once the library is loaded.
void CloseEveryDescriptorAboveStderr() {
    for (int fd = 3; fd < 1024; ++fd)
        ::close(fd);
}

// The host's data file gets the log's descriptor number: nothing of ours reaches it, and the
// log tells that it is off.
TEST_F(LogInItsHost, NoByteOfOursReachesAFileThatTookTheLogsNumber) {
    const fs::path data = directory / "host.data";
    const int status = InChild([&] {
        if (!LogLog::Open(log.c_str())) return 10;
        LogLog::Write(Quillet::WARN, "a line before the host closes its descriptors");
        CloseEveryDescriptorAboveStderr();
        std::FILE* own = std::fopen(data.c_str(), "w");
        if (own == nullptr) return 11;
        LogLog::Write(Quillet::WARN, "a line after the host took the number");
        LogLog::NewLine();
        const bool enabled = LogLog::IsEnable();
        LogLog::Close();
        std::fputs("the host's last record\n", own);
        std::fclose(own);
        return enabled ? 12 : 0;
    });
    EXPECT_EQ(status, 0) << "12: the log said it was on";
    EXPECT_EQ(ReadFile(data), "the host's last record\n");
    const std::string content = ReadFile(log);
    EXPECT_TRUE(content.starts_with(kOpeningBanner)) << content;
    EXPECT_NE(content.find(" - a line before the host closes its descriptors\r\n"),
              std::string::npos);
    EXPECT_EQ(content.find("after the host"), std::string::npos) << content;
}

// Another user's file at the log's name (writable by all) is not taken, nor changed.
TEST_F(LogInItsHost, AFileOfAnotherUserIsRefused) {
    const std::string planted = "a line that another user planted\r\n";
    WriteFile(log, planted);
    ::chmod(log.c_str(), 0666);
    const uid_t other = ::geteuid() == 0 ? 65534 : ::geteuid();
    if (other == ::geteuid() || ::chown(log.c_str(), other, other) != 0)
        GTEST_SKIP() << "only a privileged user can give a file to another user";
    EXPECT_FALSE(LogLog::Open(log.c_str()));
    EXPECT_FALSE(LogLog::IsEnable());
    EXPECT_EQ(ReadFile(log), planted);
}

// A file that is not this process's own log is truncated, whatever its time: one the host
// wrote just now, one stamped an hour ahead (planted to stay ahead of our lines), one an hour
// old.
TEST_F(LogInItsHost, AFileThatIsNotThisProcesssLogIsTruncatedWhateverItsTime) {
    const std::pair<const char*, std::chrono::seconds> cases[] = {
        {"written now", std::chrono::seconds(0)},
        {"an hour ahead", std::chrono::hours(1)},
        {"an hour old", -std::chrono::hours(1)},
    };
    for (const auto& [label, offset] : cases) {
        WriteFile(log, "a line that is not ours\r\n");
        fs::last_write_time(log, fs::file_time_type::clock::now() + offset);
        ASSERT_TRUE(LogLog::Open(log.c_str())) << label;
        LogLog::Close();
        EXPECT_EQ(ReadFile(log), kOpeningBanner + kClosingBanner) << label;
        fs::remove(log);
    }
}

// A second open of this process's own log keeps its lines, whatever the clock did between the
// two (its file's time is moved back to stand for a forward step of the clock, or for a file
// system that stamps whole seconds).
TEST_F(LogInItsHost, ThisProcesssOwnLogKeepsItsLinesWhateverTheClockDid) {
    for (const auto step :
         {std::chrono::seconds(1), std::chrono::seconds(60), std::chrono::seconds(3600)}) {
        ASSERT_TRUE(LogLog::Open(log.c_str()));
        LogLog::Write(Quillet::WARN, "first load");
        LogLog::Close();
        fs::last_write_time(log, fs::last_write_time(log) - step);
        ASSERT_TRUE(LogLog::Open(log.c_str()));
        LogLog::Write(Quillet::WARN, "second load");
        LogLog::Close();
        const std::string content = ReadFile(log);
        const std::size_t first = content.find(" - first load\r\n");
        const std::size_t between = content.find(kClosingBanner + kOpeningBanner);
        const std::size_t second = content.find(" - second load\r\n");
        EXPECT_TRUE(first < between && between < second && second != std::string::npos)
            << step.count() << " s: " << content;
        fs::remove(log);
    }
}

}  // namespace
