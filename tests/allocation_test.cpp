// The hot operations allocate nothing: the diagnostic line prefix through the engine, a layout
// expansion with a handler small enough for std::function's own buffer, and a diagnostic line.
// Each is counted after one warm-up call (which builds the level names once per process), on
// its fast path and on the paths that convert the time anew or note a new pattern's shape.
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "quillet/buffer_formatter.h"
#include "quillet/compiled_layout.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "support/allocation_counter.h"
#include "support/unique_name.h"

namespace {

using Brontal::Utility::String::StringView_Base;
using quillet_test::AllocationCounter;

constexpr const char* kLinePrefix =
    "{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ";
constexpr const char* kLayout =
    "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} {NDC} - ";

int FormatPrefix(char* buffer, int size) {
    Quillet::BufferFormatter formatter{buffer, buffer, size};
    return formatter.Format(kLinePrefix, 'W', 2024, 1, 23, 9, 7, 31,
                            static_cast<unsigned short>(42), Quillet::ULong{0x1A2C});
}

int ExpandLayout(const char* pattern, const Quillet::LoggingEvent& event, char* out, int size) {
    const Quillet::LoggingEvent* bound = &event;
    return Quillet::PatternToString::Convert(
        pattern, out, size, [bound](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_Layout(token, length, at, room, *bound);
        });
}

// The same expansion through a TokenHandler, made inside the counted stretch: a handler
// bound to the event fits in its small buffer.
int ExpandLayoutThroughTokenHandler(const char* pattern, const Quillet::LoggingEvent& event,
                                    char* out, int size) {
    const Quillet::LoggingEvent* bound = &event;
    Quillet::TokenHandler handler = [bound](const char* token, int length, char* at, int room) {
        return Quillet::Utility::OnToken_Layout(token, length, at, room, *bound);
    };
    return Quillet::PatternToString::Convert(pattern, out, size, std::move(handler));
}

Quillet::LoggingEvent MakeEvent() {
    Quillet::LoggingEvent event;
    event.loggerName = StringView_Base<char>("app.db");
    event.level = Quillet::WARN;
    event.threadId = 0x1A2C;
    event.time = 1706000851;
    event.milliseconds = 42;
    return event;
}

TEST(Allocation, LinePrefixFormatAllocatesNothing) {
    char buffer[64];
    FormatPrefix(buffer, sizeof buffer);
    const AllocationCounter allocations;
    for (int size : {64, 20, 1})
        FormatPrefix(buffer, size);
    EXPECT_EQ(0, allocations.Count());
}

TEST(Allocation, LayoutConvertAllocatesNothing) {
    Quillet::LoggingEvent event = MakeEvent();
    Quillet::ThreadContext::Map::Set("user", "ann");
    Quillet::ThreadContext::Stack::Push("req-7");
    char out[256];
    ExpandLayout(kLayout, event, out, sizeof out);
    const std::string other = std::string(kLayout) + "{MDC:user} {seriesNo:d05}";

    const AllocationCounter allocations;
    ExpandLayout(kLayout, event, out, sizeof out);  // the kept shape and local time
    event.time += 1;
    ExpandLayout(kLayout, event, out, sizeof out);        // a new second: converted anew
    ExpandLayout(other.c_str(), event, out, sizeof out);  // a new pattern: its shape noted
    ExpandLayout(other.c_str(), event, out, 20);          // cut short
    ExpandLayoutThroughTokenHandler(kLayout, event, out, sizeof out);
    ExpandLayoutThroughTokenHandler(other.c_str(), event, out, 20);
    EXPECT_EQ(0, allocations.Count());

    Quillet::ThreadContext::Stack::Clear();
    Quillet::ThreadContext::Map::Clear();
}

TEST(Allocation, CompiledLayoutFormatAllocatesNothing) {
    Quillet::LoggingEvent event = MakeEvent();
    Quillet::ThreadContext::Map::Set("user", "ann");
    Quillet::ThreadContext::Stack::Push("req-7");
    const Quillet::CompiledLayout layout(
        (std::string(kLayout) + "{MDC:user} {seriesNo:d05} {level:1} {unknown}").c_str());
    char out[256];
    layout.Format(event, out, sizeof out);

    const AllocationCounter allocations;
    layout.Format(event, out, sizeof out);  // the kept local time
    event.time += 1;
    layout.Format(event, out, sizeof out);  // a new second: converted anew
    for (int size : {20, 1, 0})
        layout.Format(event, out, size);
    EXPECT_EQ(0, allocations.Count());

    // Values longer than a string's own small buffer are written from where they lie.
    const std::string longValue(200, 'v');
    Quillet::ThreadContext::Map::Set("user", longValue);
    Quillet::ThreadContext::Stack::Push(longValue);
    Quillet::GlobalContext::Map::Set("colour", longValue);
    const Quillet::CompiledLayout contextLayout("{MDC:user}|{NDC}|{NDC:-40}|{GlobalMap:colour}");
    char longOut[1024];
    contextLayout.Format(event, longOut, sizeof longOut);
    const AllocationCounter longAllocations;
    contextLayout.Format(event, longOut, sizeof longOut);
    contextLayout.Format(event, longOut, 20);
    EXPECT_EQ(0, longAllocations.Count());

    Quillet::GlobalContext::Map::Clear();
    Quillet::ThreadContext::Stack::Clear();
    Quillet::ThreadContext::Map::Clear();
}

// A compiled layout keeps at most four times its text, whether tokens or literal text make
// it up: the densest token of each kind, tokens that no row knows, and literal text, each
// repeated to 7 MB.
TEST(Allocation, CompiledLayoutKeepsAtMostFourTimesItsText) {
    constexpr std::size_t kTextSize = 7u << 20;
    const char* const units[] = {"{d}",
                                 "{F}",
                                 "{HH}",
                                 "{MDC:k}",
                                 "{NDCx}",
                                 "{}",
                                 "{x}",
                                 "a",
                                 "a{d}",
                                 "{level:-8}",
                                 "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{fff} [{thread}] {logger} "};
    for (const char* unit : units) {
        std::string pattern;
        pattern.reserve(kTextSize + 64);
        while (pattern.size() < kTextSize)
            pattern += unit;
        const AllocationCounter allocations;
        long long kept = 0;
        {
            const Quillet::CompiledLayout layout(pattern.c_str());
            kept = allocations.LiveBytes();
        }
        if (kept == 0) GTEST_SKIP() << "the library's blocks are not counted from here";
        EXPECT_LE(kept, 4 * static_cast<long long>(pattern.size())) << unit;
    }
}

// Context values longer than a string's own small buffer: read where they lie, never copied.
TEST(Allocation, ContextTokensWithLongValuesAllocateNothing) {
    const std::string longValue(200, 'v');
    Quillet::ThreadContext::Map::Set("user", longValue);
    Quillet::GlobalContext::Map::Set("colour", longValue);
    Quillet::ThreadContext::Stack::Push(longValue);
    const Quillet::LoggingEvent event = MakeEvent();
    const char* patterns[] = {"{MDC:user}", "{GlobalMap:colour}",
                              "{NDC:40}",   "{NDC:-40}",
                              "{NDC}",      "[{MDC:user}|{GlobalMap:colour}|{NDC:300}]"};
    char out[1024];
    for (const char* pattern : patterns) {
        ExpandLayout(pattern, event, out, sizeof out);
        const AllocationCounter allocations;
        ExpandLayout(pattern, event, out, sizeof out);
        ExpandLayout(pattern, event, out, 20);
        Quillet::PatternToString::Convert(pattern, out, sizeof out,
                                          &Quillet::Utility::OnToken_Standard);
        EXPECT_EQ(0, allocations.Count()) << pattern;
    }
    Quillet::ThreadContext::Stack::Clear();
    Quillet::ThreadContext::Map::Clear();
    Quillet::GlobalContext::Map::Clear();
}

TEST(Allocation, DiagnosticLineAllocatesNothing) {
    std::random_device random;
    const auto path = std::filesystem::temp_directory_path() /
                      ("quillet-allocation-" + UniqueNameSuffix() + ".log");
    Quillet::LogLog::Close();
    ASSERT_TRUE(Quillet::LogLog::Open(path.string().c_str()));
    Quillet::LogLog::Write(Quillet::INFO, "warm-up");
    const std::string text = "a text of the caller";
    const std::string longText(3000, 'x');

    const AllocationCounter allocations;
    Quillet::LogLog::Write(Quillet::WARN, "connection {$} opened", 4711);
    Quillet::LogLog::Write(Quillet::ERROR, "{$} and {$:d04}", text, 12);
    Quillet::LogLog::Write(Quillet::ERROR, "{$}{$}", longText,
                           longText);  // longer than a line buffer
    Quillet::LogLog::NewLine();
    EXPECT_EQ(0, allocations.Count());

    Quillet::LogLog::Close();
    std::filesystem::remove(path);
}

}  // namespace
