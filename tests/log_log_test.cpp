#include <quillet/levels.h>
#include <quillet/log_log.h>
#include <quillet/thread_context.h>

#include <gtest/gtest.h>

#include "support/log_banners.h"
#include "support/text_files.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
// GCC's optimiser sees uninitialised members inside <regex> under the sanitizers where
// there are none. clang has no such warning and rejects its name.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#pragma GCC diagnostic pop
#include <string>
#include <thread>
#include <vector>

#include "levels_time/level_names.h"
#include "platform/os.h"
#include "startup/error_code_text.h"
#include "startup/log_line_prefix.h"
#include "support/allocation_counter.h"
#include "support/canary.h"
#include "support/unique_name.h"

namespace {

using quillet_test::kClosingBanner;
using quillet_test::kOpeningBanner;
using quillet_test::ReadFile;

namespace fs = std::filesystem;
using Quillet::LogLog;

// The line prefix: level letter, local date and time to the millisecond, thread id.
const std::string kPrefixPattern =
    R"(([ A-Z]) \d{8} \d{2}:\d{2}:\d{2}\.\d{3} \[([0-9A-F]{5,8})\] - )";

fs::path MakeFreshDirectory() {
    std::random_device random;
    fs::path directory = fs::temp_directory_path() / ("quillet-loglog-" + UniqueNameSuffix());
    fs::create_directories(directory);
    return directory;
}

// Each test gets a directory of its own and a closed log on both ends.
class LogLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        LogLog::Close();
        directory = MakeFreshDirectory();
        path = (directory / "diagnostic.log").string();
    }
    void TearDown() override {
        LogLog::Close();
        fs::remove_all(directory);
    }

    // The lines between the banners of a closed log, without their CR LF.
    std::vector<std::string> LinesBetweenBanners() const {
        const std::string content = ReadFile(path);
        EXPECT_TRUE(content.starts_with(kOpeningBanner));
        EXPECT_TRUE(content.ends_with(kClosingBanner));
        std::vector<std::string> lines;
        std::size_t at = kOpeningBanner.size();
        const std::size_t end = content.size() - kClosingBanner.size();
        while (at < end) {
            const std::size_t lineEnd = content.find("\r\n", at);
            if (lineEnd == std::string::npos || lineEnd > end) {
                ADD_FAILURE() << "a line without CR LF at offset " << at;
                break;
            }
            lines.push_back(content.substr(at, lineEnd - at));
            at = lineEnd + 2;
        }
        return lines;
    }

    fs::path directory;
    std::string path;
};

TEST(LogLinePrefix, WritesLetterLocalTimeAndThreadId) {
    struct Case {
        const char* expected;
        char letter;
        int year, month, day, hour, minute, second;
        unsigned short millisecond;
        Quillet::ULong threadId;
    };
    const Case cases[] = {
        {"W 20240123 09:07:31.042 [01A2C] - ", 'W', 2024, 1, 23, 9, 7, 31, 42, 0x1A2C},
        {"  20241231 23:59:59.999 [00000] - ", ' ', 2024, 12, 31, 23, 59, 59, 999, 0},
        {"E 09990101 00:00:00.000 [FFFFF] - ", 'E', 999, 1, 1, 0, 0, 0, 0, 0xFFFFF},
        {"F 20240123 09:07:31.042 [100000] - ", 'F', 2024, 1, 23, 9, 7, 31, 42, 0x100000},
        {"Y 20240123 09:07:31.042 [FFFFFFFF] - ", 'Y', 2024, 1, 23, 9, 7, 31, 42, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        char out[64];
        const int length = Quillet::Startup::WriteLinePrefix(out, sizeof out, c.letter, local,
                                                             c.millisecond, c.threadId);
        EXPECT_EQ(std::string(out, length), c.expected);
    }
    EXPECT_EQ(std::string(cases[0].expected).size(), 34u);
}

TEST(LogLinePrefix, StaysInsideASmallBuffer) {
    quillet_test::CanaryBuffer buffer(10);
    const std::tm local{};
    const int length =
        Quillet::Startup::WriteLinePrefix(buffer.data(), buffer.size(), 'W', local, 1, 0x1A2C);
    EXPECT_EQ(length, 9);
    EXPECT_TRUE(buffer.GuardsIntact());
    EXPECT_EQ(buffer.Text(), "W 1900010");
}

TEST_F(LogLogTest, OpenThenCloseHoldsTheTwoBannersOnly) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    EXPECT_TRUE(LogLog::IsEnable());
    LogLog::Close();
    EXPECT_FALSE(LogLog::IsEnable());
    const std::string content = ReadFile(path);
    EXPECT_EQ(content.size(), 170u);
    EXPECT_EQ(content, kOpeningBanner + kClosingBanner);
}

TEST_F(LogLogTest, NothingIsWrittenWhileClosed) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    LogLog::Close();
    LogLog::Close();  // a second close writes no second banner
    LogLog::Write(Quillet::ERROR, "dropped {$}", 1);
    LogLog::NewLine();
    LogLog::Close();
    EXPECT_FALSE(LogLog::IsEnable());
    EXPECT_EQ(ReadFile(path), kOpeningBanner + kClosingBanner);
}

TEST_F(LogLogTest, OpenInAMissingDirectoryFails) {
    const fs::path missing = directory / "missing" / "diagnostic.log";
    EXPECT_FALSE(LogLog::Open(missing.string().c_str()));
    EXPECT_FALSE(LogLog::IsEnable());
    EXPECT_FALSE(LogLog::Open(nullptr));
    EXPECT_FALSE(fs::exists(missing));
}

TEST_F(LogLogTest, OpenWhileOpenIsRefusedAndTheOpenLogGoesOn) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    const fs::path other = directory / "other.log";
    EXPECT_FALSE(LogLog::Open(other.string().c_str()));
    EXPECT_TRUE(LogLog::IsEnable());
    LogLog::Write(Quillet::INFO, "still here");
    LogLog::Close();
    EXPECT_FALSE(fs::exists(other));
    const std::vector<std::string> lines = LinesBetweenBanners();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(" - still here"));
}

TEST_F(LogLogTest, ASecondWriterIsRefusedWhileReadersRead) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    LogLog::Write(Quillet::INFO, "first line");

    // A refused opener must not have truncated the file on its way.
    EXPECT_EQ(Quillet::os::OpenDenyWrite(path.c_str()), nullptr);
    const std::string seen = ReadFile(path);
    EXPECT_TRUE(seen.starts_with(kOpeningBanner)) << seen;
    EXPECT_TRUE(seen.ends_with(" - first line\r\n")) << seen;

    LogLog::Close();
    std::FILE* reopened = Quillet::os::OpenDenyWrite(path.c_str());
    EXPECT_NE(reopened, nullptr);
    if (reopened != nullptr) std::fclose(reopened);
}

TEST_F(LogLogTest, EveryLineIsPrefixTextAndCrLf) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    LogLog::Write(Quillet::WARN, "value {$} of {$}", 7, "seven");
    LogLog::Write(Quillet::INFO, "");
    LogLog::Write(Quillet::INFO, "{$}|", std::string("a\0b", 3));
    LogLog::NewLine();
    LogLog::Close();

    const std::vector<std::string> lines = LinesBetweenBanners();
    ASSERT_EQ(lines.size(), 4u);
    char threadId[16];
    std::snprintf(threadId, sizeof threadId, "[%05X]",
                  static_cast<unsigned>(Quillet::os::ThreadId()));
    const std::regex prefix(kPrefixPattern);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(lines[0], match, prefix, std::regex_constants::match_continuous));
    EXPECT_EQ(match[1].str(), "W");
    EXPECT_NE(lines[0].find(threadId), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].substr(34), "value 7 of seven");
    EXPECT_EQ(lines[1].size(), 34u);  // an empty text leaves the prefix alone
    EXPECT_EQ(lines[1].substr(0, 2), "  ");
    EXPECT_EQ(lines[2].substr(34), std::string("a\0b|", 4));  // a NUL is just another byte
    EXPECT_EQ(lines[3], "");
}

// Every named level's letter, and a blank for values without a name.
TEST_F(LogLogTest, LevelLettersLeadTheLine) {
    std::vector<std::pair<int, char>> cases = {{0, ' '}, {-1, ' '}, {-80000, ' '}, {79999, ' '}};
    for (const Quillet::Levels::LevelName& row : Quillet::Levels::kLevelNames)
        cases.emplace_back(row.level, row.letter);
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    for (const auto& [level, letter] : cases)
        LogLog::Write(level, "level {$}", level);
    LogLog::Close();

    const std::vector<std::string> lines = LinesBetweenBanners();
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, 2), (std::string{cases[i].second, ' '})) << lines[i];
        EXPECT_EQ(lines[i].substr(34), "level " + std::to_string(cases[i].first));
    }
}

// The caller's text may already lie in the thread's scratch buffer, where the line is formatted:
// as the template, as an argument, or both, at its start or further in.
TEST_F(LogLogTest, ATextInTheThreadsScratchBufferIsWrittenWhole) {
    char* const scratch = Quillet::ThreadContext::TLSInternal::Get();
    const auto place = [scratch](int offset, const char* text) {
        std::strcpy(scratch + offset, text);
        return static_cast<const char*>(scratch + offset);
    };
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    LogLog::Write(Quillet::INFO, place(0, "template {$} at the start"), 1);
    LogLog::Write(Quillet::INFO, "argument [{$}]", place(0, "at the start of the buffer"));
    LogLog::Write(Quillet::INFO, "argument [{$}]", place(5, "a little further in"));
    LogLog::Write(Quillet::INFO, place(100, "{$}{$}"), place(0, "both"), place(200, "!"));
    LogLog::Close();

    const std::vector<std::string> lines = LinesBetweenBanners();
    const char* expected[] = {"template 1 at the start", "argument [at the start of the buffer]",
                              "argument [a little further in]", "both!"};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(34), expected[i]);
}

// Text views reach the line as they lie, without a NUL behind them: in the caller's memory, and
// in the thread's scratch buffer, where the line is formatted.
TEST_F(LogLogTest, TextViewsAreWrittenAsTheyLie) {
    const std::string text = "user=alice, a view of a longer text than a short string holds";
    const std::string_view user = std::string_view(text).substr(5, 5);
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    LogLog::Write(Quillet::WARN, "user={$}", user);
    LogLog::Write(Quillet::INFO, "[{$}] [{$:-12}]", std::string_view(text),
                  Brontal::Utility::String::StringView_Base<char>(user.data(), 5));
    // Placed after the lines above, which were formatted in the same buffer.
    char* const scratch = Quillet::ThreadContext::TLSInternal::Get();
    std::memcpy(scratch, "in the scratch buffer", 21);  // no NUL behind it
    LogLog::Write(Quillet::INFO, "in the {$}", std::string_view(scratch + 7, 7));
    LogLog::Close();

    const std::vector<std::string> lines = LinesBetweenBanners();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(34), "user=alice");
    EXPECT_EQ(lines[1].substr(34), "[" + text + "] [alice       ]");
    EXPECT_EQ(lines[2].substr(34), "in the scratch");
}

// The edges of that rule: a text of one character in the scratch buffer, which the template's
// first characters would overwrite, and a template that starts in the bytes below the buffer
// (the thread's layout buffer lies there) and runs into it; each is written apart first.
TEST_F(LogLogTest, ATextReachingIntoTheScratchBufferByOneCharacterIsWrittenWhole) {
    char* const scratch = Quillet::ThreadContext::TLSInternal::Get();
    char* const below = Quillet::ThreadContext::TLSLayout::Get();
    const int size = Quillet::ThreadContext::TLSLayout::Size();
    ASSERT_EQ(below + size, scratch) << "the layout buffer lies right below the scratch buffer";
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    std::strcpy(scratch + 1, "X");
    LogLog::Write(Quillet::INFO, "ab{$}", static_cast<const char*>(scratch + 1));
    std::strcpy(scratch, "Y");
    LogLog::Write(Quillet::INFO, "a{$}", static_cast<const char*>(scratch));
    std::memcpy(below + size - 3, "ab ", 3);
    std::strcpy(scratch, "{$} and more");
    LogLog::Write(Quillet::INFO, static_cast<const char*>(below + size - 3), "value");
    std::memcpy(below + size - 1, "<", 1);
    std::strcpy(scratch, "{$}>");
    LogLog::Write(Quillet::INFO, static_cast<const char*>(below + size - 1), 7);
    LogLog::Close();

    const std::vector<std::string> lines = LinesBetweenBanners();
    const char* expected[] = {"abX", "aY", "ab value and more", "<7>"};
    ASSERT_EQ(lines.size(), std::size(expected));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].substr(34), expected[i]);
}

TEST_F(LogLogTest, WritingALineAllocatesNothing) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    LogLog::Write(Quillet::INFO, "warm-up");
    const std::string text = "a text of the caller";
    quillet_test::AllocationCounter allocations;
    LogLog::Write(Quillet::ERROR, "{$} and {$:d04}", text, 12);
    LogLog::NewLine();
    EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(LogLogTest, ManyThreadsWriteWholeLinesEachInItsOrder) {
    constexpr int kThreads = 8;
    constexpr int kLinesPerThread = 20000;
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < kLinesPerThread; ++i) {
                LogLog::Write(Quillet::WARN, "thread {$} line {$}", t, i);
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    LogLog::Close();

    const std::vector<std::string> lines = LinesBetweenBanners();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads) * kLinesPerThread);
    const std::regex line(
        R"(W \d{8} \d{2}:\d{2}:\d{2}\.\d{3} \[([0-9A-F]{5,8})\] - thread (\d) line (\d+))");
    std::vector<int> nextLine(kThreads, 0);
    std::map<int, std::string> threadIds;
    std::smatch match;
    for (const std::string& text : lines) {
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        const int thread = std::stoi(match[2].str());
        ASSERT_LT(thread, kThreads);
        ASSERT_EQ(std::stoi(match[3].str()), nextLine[thread]) << text;
        ++nextLine[thread];
        const auto known = threadIds.emplace(thread, match[1].str()).first;
        ASSERT_EQ(known->second, match[1].str()) << "thread " << thread << " changed its id";
    }
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(nextLine[t], kLinesPerThread);
}

// Closing while other threads still write: those inside a write finish before the banner, those
// that come later are dropped, and the stream is not used once it is closed.
TEST_F(LogLogTest, CloseWhileThreadsWriteLeavesNoLineBehindTheBanner) {
    constexpr int kRounds = 20;
    constexpr int kThreads = 4;
    for (int round = 0; round < kRounds; ++round) {
        const std::string roundPath = path + std::to_string(round);
        ASSERT_TRUE(LogLog::Open(roundPath.c_str()));
        std::atomic<int> written{0};
        std::atomic<bool> stop{false};
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([&] {
                while (!stop.load(std::memory_order_relaxed)) {
                    LogLog::Write(Quillet::WARN, "a line of a writer");
                    written.fetch_add(1, std::memory_order_relaxed);
                }
            });
        }
        while (written.load(std::memory_order_relaxed) < 50 * kThreads)
            std::this_thread::yield();
        LogLog::Close();
        const int atClose = written.load(std::memory_order_relaxed);
        while (written.load(std::memory_order_relaxed) < atClose + 50 * kThreads)
            std::this_thread::yield();
        stop = true;
        for (std::thread& writer : writers)
            writer.join();

        const std::string content = ReadFile(roundPath);
        ASSERT_EQ(content.find(kClosingBanner), content.size() - kClosingBanner.size())
            << "round " << round;
    }
}

TEST(ErrorCodeToString, CodeWithASystemTextIsFollowedByIt) {
    char text[2048];
    const int length = Quillet::os::ErrorText(5, text, sizeof text);
    ASSERT_GT(length, 0);
    std::string expected = "<Error Code : 5 (0x5)> = " + std::string(text, length);
    while (!expected.empty() && std::isspace(static_cast<unsigned char>(expected.back()))) {
        expected.pop_back();
    }
    EXPECT_EQ(std::string_view(LogLog::ErrorCodeToString(5)), expected);
}

// The text gets only the room the prefix leaves: at every room the prefix is cut where the
// room ends and the system's text follows it whole or not at all, inside the guard bytes.
TEST(ErrorCodeToString, TheTextGetsTheRoomThePrefixLeaves) {
    const std::string prefix = "<Error Code : 2 (0x2)> = ";
    char whole[2048];
    const int wholeLength = Quillet::Startup::WriteErrorCodeText(2, whole, sizeof whole);
    ASSERT_GT(wholeLength, static_cast<int>(prefix.size()));
    ASSERT_EQ(std::string(whole, prefix.size()), prefix);
    for (int size = 0; size <= wholeLength + 2; ++size) {
        quillet_test::CanaryBuffer buffer(size);
        const int length = Quillet::Startup::WriteErrorCodeText(2, buffer.data(), size);
        EXPECT_TRUE(buffer.GuardsIntact()) << size;
        const std::string expected = size > wholeLength ? std::string(whole, wholeLength)
                                     : size == 0        ? std::string()
                                                        : prefix.substr(0, size - 1);
        EXPECT_EQ(length, static_cast<int>(expected.size())) << size;
        if (size > 0) {
            EXPECT_EQ(buffer.Text(), expected) << size;
        }
    }
    EXPECT_EQ(Quillet::Startup::WriteErrorCodeText(2, nullptr, 16), 0);
}

TEST(ErrorCodeToString, CodeWithoutASystemTextEndsInTheBracket) {
    const std::pair<Quillet::ULong, const char*> cases[] = {
        {0xFFFFFFFF, "<Error Code : 4294967295 (0xffffffff)> ="},
        {0x7FFFFFFF, "<Error Code : 2147483647 (0x7fffffff)> ="},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(std::string_view(LogLog::ErrorCodeToString(code)), expected);
    }
}

TEST(ErrorCodeToString, ZeroStandsForTheLastError) {
    const fs::path missing =
        fs::temp_directory_path() / ("quillet-missing-" + UniqueNameSuffix()) / "x.log";
    EXPECT_EQ(Quillet::os::OpenDenyWrite(missing.string().c_str()), nullptr);
    const std::string viaZero(LogLog::ErrorCodeToString(0));
    EXPECT_EQ(Quillet::os::OpenDenyWrite(missing.string().c_str()), nullptr);
    const Quillet::ULong lastError = Quillet::os::LastError();
    ASSERT_NE(lastError, 0u);
    EXPECT_EQ(viaZero, std::string_view(LogLog::ErrorCodeToString(lastError)));
}

TEST_F(LogLogTest, ErrorCodeToStringWritesNothingToTheLog) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    const std::string whileOpen(LogLog::ErrorCodeToString(5));
    LogLog::Close();
    EXPECT_EQ(whileOpen, std::string_view(LogLog::ErrorCodeToString(5)));
    EXPECT_EQ(ReadFile(path), kOpeningBanner + kClosingBanner);
}

}  // namespace
