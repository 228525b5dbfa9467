#include "startup/log_line_prefix.h"

#include <cstring>

#include "quillet/buffer_formatter.h"

namespace Quillet::Startup {

namespace {

constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void PutTwoDigits(char* out, unsigned value) noexcept {
    std::memcpy(out, kTwoDigits + 2 * value, 2);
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
    PutTwoDigits(out, static_cast<unsigned>(year / 100));
    PutTwoDigits(out + 2, static_cast<unsigned>(year % 100));
    PutTwoDigits(out + 4, static_cast<unsigned>(month));
    PutTwoDigits(out + 6, static_cast<unsigned>(local.tm_mday));
    out[8] = ' ';
    PutTwoDigits(out + 9, static_cast<unsigned>(local.tm_hour));
    out[11] = ':';
    PutTwoDigits(out + 12, static_cast<unsigned>(local.tm_min));
    out[14] = ':';
    PutTwoDigits(out + 15, static_cast<unsigned>(local.tm_sec));
    return true;
}

int WriteThreadPart(char (&out)[kThreadPartSize], ULong threadId) noexcept {
    int digits = 5;
    while (digits < 8 && (threadId >> (4 * digits)) != 0)
        ++digits;
    out[0] = ' ';
    out[1] = '[';
    for (int i = 0; i < digits; ++i)
        out[1 + digits - i] = "0123456789ABCDEF"[(threadId >> (4 * i)) & 0xF];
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
    p[1] = static_cast<char>('0' + milliseconds / 100);
    PutTwoDigits(p + 2, milliseconds % 100u);
    std::memcpy(p + 4, threadPart, static_cast<std::size_t>(threadPartLength));
    return kPrefixFixedLength + kDateTimeLength + threadPartLength;
}

// The usual fields are put together from their pieces; others (a year beyond four digits, a
// field the conversion left out of range) and a buffer too small for the whole text take the
// engine's way, which writes exactly what the template says and cuts at the room left.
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
