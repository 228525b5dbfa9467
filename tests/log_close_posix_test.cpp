// Closing the log while a writer is stalled inside its write for longer than closing waits:
// the system's write and writev are wrapped in this program, so that one chosen write of one
// thread stops until the test lets it go on, as a writer that the scheduler or the system
// holds up on a busy machine does.
#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <quillet/levels.h>
#include <quillet/log_log.h>

#include <gtest/gtest.h>

#include "support/log_banners.h"
#include "support/text_files.h"
#include "support/unique_name.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// How the chosen write stalls: before it reaches the file, or after half of it did (its
// second system call, which continues the first, waits).
enum class Stall { None, BeforeTheWrite, AfterHalfTheLine };

thread_local Stall tStall = Stall::None;
std::atomic<bool> gStalled{false};
std::atomic<bool> gGoOn{false};

void WaitToGoOn() {
    gStalled = true;
    while (!gGoOn)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The size the stalled thread's write passes on now: half of it for the first call of a
// half-line stall, all of it otherwise (after its wait, where it must wait).
std::size_t StallHere(std::size_t size) {
    switch (tStall) {
        case Stall::BeforeTheWrite:
            tStall = Stall::None;
            WaitToGoOn();
            return size;
        case Stall::AfterHalfTheLine:
            tStall = Stall::BeforeTheWrite;
            return size / 2;
        case Stall::None:
            break;
    }
    return size;
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, data, StallHere(size));
}

extern "C" ssize_t writev(int fd, const iovec* vectors, int count) {
    static const auto next = Next<ssize_t (*)(int, const iovec*, int)>("writev");
    if (tStall == Stall::None || count < 1) return next(fd, vectors, count);
    // Only the first piece's part goes through: enough to stand for a cut line.
    iovec first = vectors[0];
    first.iov_len = StallHere(first.iov_len);
    return next(fd, &first, 1);
}

namespace {

namespace fs = std::filesystem;
using Quillet::LogLog;
using quillet_test::kClosingBanner;

// Closing gives up waiting for the stalled writer; the banner still ends the file, on a line
// of its own, and what the writer writes once it goes on does not reach the file.
TEST(LogCloseWithAStalledWriter, TheBannerEndsTheFileAndNothingFollowsIt) {
    const fs::path directory = fs::temp_directory_path() / ("quillet-stall-" + UniqueNameSuffix());
    fs::create_directories(directory);
    for (const Stall stall : {Stall::BeforeTheWrite, Stall::AfterHalfTheLine}) {
        const std::string label = stall == Stall::BeforeTheWrite ? "before" : "after half";
        const fs::path path = directory / ("a-" + std::to_string(static_cast<int>(stall)) + ".log");
        gStalled = false;
        gGoOn = false;
        ASSERT_TRUE(LogLog::Open(path.c_str()));
        LogLog::Write(Quillet::WARN, "a whole line");
        std::thread writer([stall] {
            tStall = stall;
            LogLog::Write(Quillet::WARN, "the line of the stalled writer");
            tStall = Stall::None;
        });
        while (!gStalled)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        LogLog::Close();
        const std::string atClose = quillet_test::ReadFile(path);
        gGoOn = true;
        writer.join();

        const std::string content = quillet_test::ReadFile(path);
        EXPECT_EQ(content, atClose) << label;
        ASSERT_TRUE(content.ends_with(kClosingBanner)) << label << ": " << content;
        const std::string before = content.substr(0, content.size() - kClosingBanner.size());
        // Half a line (up to the prefix's "-") is ended before the banner begins.
        EXPECT_TRUE(
            before.ends_with(stall == Stall::BeforeTheWrite ? " - a whole line\r\n" : "] -\r\n"))
            << label << ": " << content;
        EXPECT_NE(content.find(" - a whole line\r\n"), std::string::npos) << label;
    }
    fs::remove_all(directory);
}

}  // namespace
