// Many threads at once: layouts over their own MDC and NDC, file names, level names, the
// process-wide map and diagnostic lines. Run under ThreadSanitizer by the tsan preset; here
// every result is also compared with what the thread expected, so nothing torn or lost passes.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "levels_time/level_names.h"
#include "quillet/file_name.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"

namespace {

using Brontal::Utility::String::DString;
using Quillet::GlobalContext;
using Quillet::LoggingEvent;
using Quillet::ThreadContext;

constexpr int kThreads = 8;
constexpr Quillet::Int64 kMoment = 1709611382;

using Quillet::Levels::kLevelNames;
using Quillet::Levels::LevelName;

std::string Layout(const char* pattern, const LoggingEvent& event) {
    char out[512];
    Quillet::PatternToString::Convert(
        pattern, out, sizeof out, [&event](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
        });
    return out;
}

// Called before the threads start: std::localtime shares its result between threads.
std::string LocalStamp(Quillet::Int64 moment) {
    const std::time_t seconds = static_cast<std::time_t>(moment);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", std::localtime(&seconds));
    return text;
}

std::string ThreadUser(int index) {
    return "user" + std::to_string(index);
}
std::string ThreadRequest(int index) {
    return "req-" + std::to_string(index * 7);
}

std::wstring FileName(const char* pattern) {
    Quillet::Int64 moment = kMoment;
    return std::wstring(std::wstring_view(Quillet::Utility::PatternToFileName(pattern, &moment)));
}

// Runs `body(index)` on kThreads threads released together, so that first uses collide.
template <class Body>
void RunTogether(Body body) {
    // A plain count rather than std::latch: under MinGW the runtime's atomic wait, which the
    // latch is built on, can miss a wake-up, and a thread then waits at the start for ever.
    std::atomic<int> waiting{kThreads};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&waiting, &body, i] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            body(i);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
}

TEST(Concurrency, LevelNamesBuiltOnceUnderConcurrentFirstUse) {
    std::atomic<int> wrong{0};
    RunTogether([&wrong](int index) {
        for (int round = 0; round < 200; ++round) {
            const LevelName& entry = kLevelNames[(index + round) % std::size(kLevelNames)];
            if (std::string_view(Quillet::Utility::LogLevelToName(entry.level)) != entry.name)
                ++wrong;
        }
    });
    EXPECT_EQ(wrong.load(), 0);
}

TEST(Concurrency, LayoutsAndFileNamesSeeOnlyTheirOwnThreadsContext) {
    constexpr const char* kFilePattern = "logs\\{MDC:user}-{NDC}.log";
    // Each thread's file name, expanded alone beforehand with that thread's context.
    std::vector<std::wstring> fileNames;
    for (int i = 0; i < kThreads; ++i) {
        ThreadContext::Map::Set("user", ThreadUser(i));
        ThreadContext::Stack::Push(ThreadRequest(i));
        fileNames.push_back(FileName(kFilePattern));
        ThreadContext::Stack::Clear();
        ThreadContext::Map::Clear();
    }
    ASSERT_NE(fileNames[0], fileNames[1]);
    const std::string stamp = LocalStamp(kMoment);
    GlobalContext::Map::Set("shared", "same-for-all");
    std::atomic<int> wrong{0};
    RunTogether([&](int index) {
        const std::string user = ThreadUser(index);
        const std::string request = ThreadRequest(index);
        ThreadContext::Map::Set("user", user);
        ThreadContext::Stack::Push(request);

        LoggingEvent event;
        event.loggerName = DString("app.db", 6);
        event.threadId = 0x1A2C + static_cast<Quillet::ULong>(index);
        event.time = kMoment;
        event.milliseconds = 7;
        const char* layout =
            "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} {MDC:user} "
            "{NDC} {GlobalMap:shared} #{seriesNo}";
        char thread[8];
        std::snprintf(thread, sizeof thread, "%04X", static_cast<unsigned>(event.threadId));

        for (int round = 0; round < 1000; ++round) {
            const LevelName& level = kLevelNames[round % std::size(kLevelNames)];
            event.level = level.level;
            event.seriesNo = static_cast<Quillet::ULong>(round);
            std::string name(level.name);
            name.resize(std::max<std::size_t>(name.size(), 8), ' ');
            const std::string expected = stamp + ".007 [" + thread + "] " + name + " app.db " +
                                         user + " " + request + " same-for-all #" +
                                         std::to_string(round);
            if (Layout(layout, event) != expected) ++wrong;
            if (FileName(kFilePattern) != fileNames[index]) ++wrong;
        }
        ThreadContext::Stack::Clear();
        ThreadContext::Map::Clear();
    });
    GlobalContext::Map::Clear();
    EXPECT_EQ(wrong.load(), 0);
}

// Threads that fill their context and end at once, many times over: each thread's context
// is released when it ends (the sanitizers see a leak or a use after the release).
TEST(Concurrency, ShortLivedThreadsReleaseTheirContext) {
    std::atomic<int> wrong{0};
    for (int wave = 0; wave < 8; ++wave) {
        RunTogether([&wrong, wave](int index) {
            const std::string user = ThreadUser(index * 100 + wave);
            ThreadContext::Map::Set("user", user);
            ThreadContext::Stack::Push(ThreadRequest(index));
            LoggingEvent event;
            event.level = 80000;
            if (Layout("{level} {MDC:user}", event) != "ERROR " + user) ++wrong;
        });
    }
    EXPECT_EQ(wrong.load(), 0);
}

// One thread rewrites a process-wide value while the others expand it: each expansion shows
// one whole value, never a mix of two.
TEST(Concurrency, ProcessWideValueIsNeverTorn) {
    const std::string first(200, 'a');
    const std::string second(300, 'b');
    GlobalContext::Map::Set("flip", first);
    std::atomic<int> wrong{0};
    RunTogether([&](int index) {
        for (int round = 0; round < 2000; ++round) {
            if (index == 0) {
                GlobalContext::Map::Set("flip", round % 2 ? first : second);
                continue;
            }
            char out[512];
            Quillet::PatternToString::Convert("{GlobalMap:flip}", out, sizeof out,
                                              Quillet::Utility::OnToken_Standard);
            if (out != first && out != second) ++wrong;
        }
    });
    GlobalContext::Map::Clear();
    EXPECT_EQ(wrong.load(), 0);
}

struct Line {
    bool valid = false;
    char letter = 0;
    int worker = 0;
    int number = 0;
};

bool DigitsAt(const std::string& text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return false;
    return std::all_of(text.begin() + at, text.begin() + at + count,
                       [](char c) { return c >= '0' && c <= '9'; });
}

// "L yyyymmdd hh:mm:ss.fff [TTTTT] - worker W line N WARN", the thread id of 5 or more
// upper-case hexadecimal digits.
Line ParseLine(const std::string& text) {
    Line line;
    if (text.size() < 34 || !DigitsAt(text, 2, 8) || !DigitsAt(text, 11, 2) ||
        !DigitsAt(text, 14, 2) || !DigitsAt(text, 17, 2) || !DigitsAt(text, 20, 3) ||
        text.compare(23, 2, " [") != 0) {
        return line;
    }
    const std::size_t close = text.find(']', 25);
    if (close == std::string::npos || close - 25 < 5) return line;
    for (std::size_t i = 25; i < close; ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) || std::islower(text[i]))
            return line;
    }
    int worker = -1;
    int number = -1;
    char tail[8] = {};
    if (std::sscanf(text.c_str() + close, "] - worker %d line %d %4s", &worker, &number, tail) !=
            3 ||
        std::string_view(tail) != "WARN" || worker < 0 || worker >= kThreads) {
        return line;
    }
    line = {true, text[0], worker, number};
    return line;
}

// Diagnostic lines written from every thread while the others expand layouts: the file holds
// every line whole, each thread's lines in their order.
TEST(Concurrency, DiagnosticLinesFromManyThreadsArriveWholeAndInOrder) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("quillet-concurrency-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".log");
    ASSERT_TRUE(Quillet::LogLog::Open(file.string().c_str()));
    constexpr int kLines = 2000;
    RunTogether([](int index) {
        LoggingEvent event;
        event.level = 70000;
        for (int line = 0; line < kLines; ++line) {
            Quillet::LogLog::Write(index % 2 ? 80000 : 50000, "worker {$} line {$} {$}", index,
                                   line, Layout("{level}", event));
        }
    });
    Quillet::LogLog::Close();

    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    in.close();
    std::filesystem::remove(file);

    std::vector<int> next(kThreads, 0);
    int lines = 0;
    std::string line;
    while (std::getline(content, line)) {
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        if (line.empty() || line[0] == '*' || line[0] == '-') continue;
        const Line parsed = ParseLine(line);
        ASSERT_TRUE(parsed.valid) << line;
        EXPECT_EQ(parsed.letter, parsed.worker % 2 ? 'E' : ' ') << line;
        EXPECT_EQ(parsed.number, next[parsed.worker]) << line;
        next[parsed.worker] = parsed.number + 1;
        ++lines;
    }
    EXPECT_EQ(lines, kThreads * kLines);
}

}  // namespace
