#include "quillet/log_log.h"

#include <cstring>

#include "levels_time/level_names.h"
#include "levels_time/local_time_cache.h"
#include "platform/os.h"
#include "platform/stable_address.h"
#include "startup/log_line_prefix.h"
#include "startup/module.h"
#include "startup/writer_gate.h"

namespace Quillet {

using Brontal::Utility::String::DString;

std::FILE* LogLog::gLogger = nullptr;

namespace {

constexpr char kOpeningBanner[] =
    "\r\n* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *"
    "\r\n\r\n\r\n";
constexpr char kClosingBanner[] =
    "\r\n- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -"
    "\r\n\r\n\r\n";
static_assert(sizeof kOpeningBanner - 1 == 85 && sizeof kClosingBanner - 1 == 85);

constexpr char kLineEnd[] = "\r\n";
constexpr int kErrorTextSize = 2048;

// What a thread's lines share from one line to the next: the local time of the last second
// it wrote, its date and time text, and its thread part. Plain data, so the thread-local
// record needs no construction guard.
struct LineState {
    Times::LocalTimeCache time;
    bool usualTime;  // the date and time text holds the fields
    char dateTime[Startup::kDateTimeLength];
    ULong threadId;
    int threadPartLength;  // 0 until the thread part is written
    char threadPart[Startup::kThreadPartSize];
};
thread_local LineState tLineState;

// Each line compares the zone setting (epoch 0): a process that changes its time zone gets
// the new zone's time from its next line on.
void UpdateTime(LineState& state, Int64 seconds) noexcept {
    if (state.time.Refresh(seconds, 0) == Times::LocalTimeCache::Result::Kept) return;
    state.usualTime = Startup::WriteDateTime(state.dateTime, state.time.local);
}

void UpdateThread(LineState& state, ULong threadId) noexcept {
    if (state.threadPartLength > 0 && state.threadId == threadId) return;
    state.threadPartLength = Startup::WriteThreadPart(state.threadPart, threadId);
    state.threadId = threadId;
}

// The prefix of a line at `line` (`size` bytes); returns its length.
int WritePrefix(char* line, int size, char letter) noexcept {
    LineState& state = detail::StableAddress(tLineState);
    Int64 seconds = 0;
    unsigned short milliseconds = 0;
    os::Now(seconds, milliseconds);
    UpdateTime(state, seconds);
    UpdateThread(state, os::ThreadId());
    const int length =
        Startup::kPrefixFixedLength + Startup::kDateTimeLength + state.threadPartLength;
    if (state.usualTime && milliseconds < 1000 && length < size) {
        return Startup::JoinPrefix(line, letter, state.dateTime, milliseconds, state.threadPart,
                                   state.threadPartLength);
    }
    return Startup::WriteLinePrefix(line, size, letter, state.time.local, milliseconds,
                                    state.threadId);
}

Startup::WriterGate gWriterGate;

// Every write to the log goes this way: the stream's own buffer is never used, so that the
// lines, written to the file directly, keep their order with the banners.
void WritePieces(std::FILE* stream, const os::WritePiece* pieces, int count) noexcept {
    gWriterGate.Enter();
    os::WriteAtOnce(stream, pieces, count);
    gWriterGate.Leave();
}

void WriteBytes(std::FILE* stream, const char* bytes, std::size_t size) noexcept {
    const os::WritePiece piece{bytes, size};
    WritePieces(stream, &piece, 1);
}

template <std::size_t N>
void WriteLiteral(std::FILE* stream, const char (&text)[N]) noexcept {
    WriteBytes(stream, text, N - 1);
}

}  // namespace

LogLog& LogLog::operator=(const LogLog&) {
    return *this;
}

LogLog& LogLog::operator=(LogLog&&) noexcept {
    return *this;
}

bool LogLog::IsEnable() noexcept {
    return gLogger != nullptr;
}

bool LogLog::Open(const char* path) {
    // A log already open stays as it is: replacing it would orphan its stream, its lock and
    // its closing banner.
    if (gLogger != nullptr) return false;
    gLogger = path != nullptr ? os::OpenDenyWrite(path) : nullptr;
    if (gLogger == nullptr) return false;
    WriteLiteral(gLogger, kOpeningBanner);
    return true;
}

void LogLog::Close() {
    std::FILE* stream = gLogger;
    if (stream == nullptr) return;
    WriteLiteral(stream, kClosingBanner);
    gLogger = nullptr;
    std::fclose(stream);
}

void LogLog::NewLine() {
    if (std::FILE* stream = gLogger) WriteLiteral(stream, kLineEnd);
}

void LogLog::Flush(int level, const char* text, int length) {
    std::FILE* stream = gLogger;
    if (stream == nullptr) return;

    // The prefix goes to the thread's layout buffer: the text may lie in its internal one.
    char* const line = ThreadContext::TLSLayout::Get();
    const int size = ThreadContext::TLSLayout::Size();
    const int prefixLength = WritePrefix(line, size, Levels::LetterOf(level));
    const std::size_t textLength =
        text != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0;

    // One write per line keeps it whole among other threads' lines. A short text is copied
    // behind the prefix, since one piece costs the system less than several; a long one is
    // written from where it lies.
    constexpr std::size_t kLineEndLength = sizeof kLineEnd - 1;
    const std::size_t room = static_cast<std::size_t>(size - prefixLength);
    if (textLength + kLineEndLength <= room) {
        char* end = line + prefixLength;
        if (textLength > 0) std::memmove(end, text, textLength);
        std::memcpy(end + textLength, kLineEnd, kLineEndLength);
        WriteBytes(stream, line,
                   static_cast<std::size_t>(prefixLength) + textLength + kLineEndLength);
        return;
    }
    const os::WritePiece pieces[] = {{line, static_cast<std::size_t>(prefixLength)},
                                     {text, textLength},
                                     {kLineEnd, kLineEndLength}};
    WritePieces(stream, pieces, 3);
}

DString LogLog::ErrorCodeToString(ULong code) {
    if (code == 0) code = os::LastError();
    char buffer[kErrorTextSize];
    BufferFormatter formatter{buffer, buffer, kErrorTextSize};
    const int prefixLength = formatter.Format("<Error Code : {$} (0x{$:x})> = ", code, code);
    const int textLength =
        os::ErrorText(code, buffer + prefixLength, kErrorTextSize - prefixLength);
    DString result(buffer, prefixLength + textLength);
    result.TrimRight();
    return result;
}

namespace Utility {

bool IsLogOn() noexcept {
    return gEnableLogLog;
}

}  // namespace Utility

}  // namespace Quillet
