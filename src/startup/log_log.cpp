#include "quillet/log_log.h"

#include <limits>

#include "platform/os.h"
#include "quillet/levels.h"
#include "startup/log_line_prefix.h"
#include "startup/module.h"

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

// The broken-down local time changes only with the second: convert once per second and thread.
const std::tm& LocalTimeOf(Int64 seconds) noexcept {
    struct Cache {
        Int64 second = std::numeric_limits<Int64>::min();
        std::tm local{};
    };
    thread_local Cache cache;
    if (cache.second != seconds) {
        cache.local = std::tm{};
        os::LocalTime(seconds, cache.local);
        cache.second = seconds;
    }
    return cache.local;
}

template <std::size_t N>
void WriteLiteral(std::FILE* stream, const char (&text)[N]) {
    std::fwrite(text, 1, N - 1, stream);
}

}  // namespace

namespace Startup {

int WriteLinePrefix(char* out, int size, char letter, const std::tm& local,
                    unsigned short milliseconds, ULong threadId) {
    BufferFormatter formatter{out, out, size};
    return formatter.Format(
        "{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ", letter,
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec, milliseconds, threadId);
}

}  // namespace Startup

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

    Int64 seconds = 0;
    unsigned short milliseconds = 0;
    os::Now(seconds, milliseconds);
    const std::tm& local = LocalTimeOf(seconds);

    // The prefix goes to the thread's layout buffer: the text may lie in its internal one.
    char* prefix = ThreadContext::TLSLayout::Get();
    const int prefixLength = Startup::WriteLinePrefix(prefix, ThreadContext::TLSLayout::Size(),
                                                      Utility::LogLevelToChar(level), local,
                                                      milliseconds, os::ThreadId());

    // One lock across the three writes keeps the line whole among other threads' lines.
    os::LockStream(stream);
    std::fwrite(prefix, 1, static_cast<std::size_t>(prefixLength), stream);
    if (text != nullptr && length > 0) {
        std::fwrite(text, 1, static_cast<std::size_t>(length), stream);
    }
    WriteLiteral(stream, kLineEnd);
    std::fflush(stream);
    os::UnlockStream(stream);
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
