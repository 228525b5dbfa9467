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

// At most this many bytes go through each write and writev call of the thread, when not 0: a
// write the system makes partial, as a signal or a full quota makes it.
thread_local std::size_t tMostBytes = 0;

std::size_t Capped(std::size_t size) {
    return tMostBytes != 0 && size > tMostBytes ? tMostBytes : size;
}

// The leading pieces that hold the first `most` bytes, the last one cut to fit.
int CapPieces(const iovec* vectors, int count, std::size_t most, iovec* capped) {
    int n = 0;
    for (; n < count && most > 0; ++n) {
        capped[n] = vectors[n];
        capped[n].iov_len = vectors[n].iov_len < most ? vectors[n].iov_len : most;
        most -= capped[n].iov_len;
    }
    return n;
}

template <class Function>
Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
    static const auto next = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return next(fd, data, Capped(StallHere(size)));
}

extern "C" ssize_t writev(int fd, const iovec* vectors, int count) {
    static const auto next = Next<ssize_t (*)(int, const iovec*, int)>("writev");
    if (tMostBytes != 0 && count >= 1 && count <= 8) {
        iovec capped[8];
        return next(fd, capped, CapPieces(vectors, count, tMostBytes, capped));
    }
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

// The system may take less of a line than it was given; the rest follows, once, until the
// line is whole: a short line (one piece) and one longer than the thread's buffer (three),
// with every call cut to a few bytes, and cut inside each piece.
TEST(LogLogPartialWrites, TheRestOfALineIsWrittenOnceWhole) {
    const fs::path directory =
        fs::temp_directory_path() / ("quillet-partial-" + UniqueNameSuffix());
    fs::create_directories(directory);
    // Longer than the room behind the prefix in the thread's 4096-byte buffer, shorter than a
    // message's room.
    const std::string longText(4080, 'x');
    for (const std::size_t most : {1, 2, 7, 40, 4100}) {
        const fs::path path = directory / ("p-" + std::to_string(most) + ".log");
        ASSERT_TRUE(LogLog::Open(path.c_str()));
        tMostBytes = most;
        LogLog::Write(Quillet::WARN, "a short line");
        LogLog::Write(Quillet::WARN, "{$}|", longText);
        tMostBytes = 0;
        LogLog::Close();

        const std::vector<std::string> lines =
            quillet_test::SplitLines(quillet_test::ReadFile(path));
        // The opening banner's lines, the two lines, the closing banner's.
        ASSERT_EQ(lines.size(), 10u) << most;
        EXPECT_EQ(lines[4].substr(0, 2), "W ") << most;
        EXPECT_TRUE(lines[4].ends_with("] - a short line")) << most << ": " << lines[4];
        EXPECT_TRUE(lines[5].ends_with("] - " + longText + "|")) << most;
        EXPECT_EQ(lines[5].size(), lines[4].size() - 12 + 4081) << most;
    }
    fs::remove_all(directory);
}

}  // namespace
