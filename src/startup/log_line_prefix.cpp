#include "startup/log_line_prefix.h"

#include <cstring>

#include "format/integer_text.h"
#include "quillet/buffer_formatter.h"

namespace Quillet::Startup {

namespace {

// The exact-width digits of the engine's "{$:d0W}" and "{$:X0W}", from its one digit table.
void PutDigits(char* at, int value, int count) noexcept {
    detail::WriteDecimalDigitsExactly(at + count, static_cast<std::uint32_t>(value), count);
}

bool HasTwoDigits(int value) noexcept {
    return static_cast<unsigned>(value) < 100u;
}

}  // namespace

bool WriteDateTime(char (&out)[kDateTimeLength], const std::tm& local) noexcept {
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    if (static_cast<unsigned>(year) > 9999u || !HasTwoDigits(month) ||
        !HasTwoDigits(local.tm_mday) || !HasTwoDigits(local.tm_hour) ||
        !HasTwoDigits(local.tm_min) || !HasTwoDigits(local.tm_sec)) {
        return false;
    }
    PutDigits(out, year, 4);
    PutDigits(out + 4, month, 2);
    PutDigits(out + 6, local.tm_mday, 2);
    out[8] = ' ';
    PutDigits(out + 9, local.tm_hour, 2);
    out[11] = ':';
    PutDigits(out + 12, local.tm_min, 2);
    out[14] = ':';
    PutDigits(out + 15, local.tm_sec, 2);
    return true;
}

int WriteThreadPart(char (&out)[kThreadPartSize], ULong threadId) noexcept {
    int digits = 5;
    while (digits < 8 && (threadId >> (4 * digits)) != 0)
        ++digits;
    out[0] = ' ';
    out[1] = '[';
    detail::WriteHexDigitsExactly(out + 2 + digits, threadId, digits, "0123456789ABCDEF");
    std::memcpy(out + 2 + digits, "] - ", 4);
    return digits + 6;
}

int JoinPrefix(char* out, char letter, const char (&dateTime)[kDateTimeLength],
               unsigned short milliseconds, const char* threadPart, int threadPartLength) noexcept {
    out[0] = letter;
    out[1] = ' ';
    std::memcpy(out + 2, dateTime, kDateTimeLength);
    char* p = out + 2 + kDateTimeLength;
    p[0] = '.';
    PutDigits(p + 1, milliseconds, 3);
    std::memcpy(p + 4, threadPart, static_cast<std::size_t>(threadPartLength));
    return kPrefixFixedLength + kDateTimeLength + threadPartLength;
}

// The usual fields are put together from their pieces; others (a year beyond four digits, a
// field the conversion left out of range) and a buffer too small for the whole text take the
// engine's way, which writes exactly what the template says and cuts at the room left. The
// tests LogLinePrefix.WritesLetterLocalTimeAndThreadId and StaysInsideASmallBuffer take both
// ways to the same texts.
int WriteLinePrefix(char* out, int size, char letter, const std::tm& local,
                    unsigned short milliseconds, ULong threadId) {
    char dateTime[kDateTimeLength];
    char threadPart[kThreadPartSize];
    const int threadPartLength = WriteThreadPart(threadPart, threadId);
    const int length = kPrefixFixedLength + kDateTimeLength + threadPartLength;
    if (milliseconds < 1000 && length < size && WriteDateTime(dateTime, local)) {
        JoinPrefix(out, letter, dateTime, milliseconds, threadPart, threadPartLength);
        out[length] = '\0';
        return length;
    }
    BufferFormatter formatter{out, out, size};
    return formatter.Format(
        "{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ", letter,
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec, milliseconds, threadId);
}

}  // namespace Quillet::Startup
