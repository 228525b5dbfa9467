#pragma once

#include <ctime>

#include "quillet/types.h"

namespace Quillet::Startup {

// Writes the prefix of one diagnostic line ("W 20240123 09:07:31.042 [01A2C] - ") into `out`,
// bounded by `size` and NUL-terminated; returns the characters written.
int WriteLinePrefix(char* out, int size, char letter, const std::tm& local,
                    unsigned short milliseconds, ULong threadId);

// The pieces of the prefix, for a writer that keeps them from line to line. The prefix is
// the letter, a blank, the date and time, ".", the milliseconds and the thread part.
inline constexpr int kDateTimeLength = 17;    // "20240123 09:07:31"
inline constexpr int kThreadPartSize = 14;    // " [" + up to eight digits + "] - "
inline constexpr int kPrefixFixedLength = 6;  // the letter, the blank, "." and three digits

// The date and time as the prefix writes them, when every field has its usual width (a year
// of four digits, the other fields of two); false, with nothing written, otherwise.
bool WriteDateTime(char (&out)[kDateTimeLength], const std::tm& local) noexcept;

// " [01A2C] - ": the thread id in upper-case hexadecimal, at least five digits. Returns the
// characters written.
int WriteThreadPart(char (&out)[kThreadPartSize], ULong threadId) noexcept;

// Puts the pieces together at `out`, which must hold kPrefixFixedLength + kDateTimeLength +
// the thread part's length characters (no NUL is written); `milliseconds` below 1000.
// Returns the characters written.
int JoinPrefix(char* out, char letter, const char (&dateTime)[kDateTimeLength],
               unsigned short milliseconds, const char* threadPart, int threadPartLength) noexcept;

}  // namespace Quillet::Startup
