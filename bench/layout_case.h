#pragma once

// The layouts of B2 and the event that every side of the comparison writes.
namespace quillet_bench {

// Eleven tokens; the second adds the thread's context value and diagnostic stack.
inline constexpr char kLayout[] =
    "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} - ";
inline constexpr char kMdcLayout[] =
    "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} {MDC:user} {NDC} - ";

inline constexpr long long kEventSecond = 1706000851;  // 2024-01-23 09:07:31 UTC
inline constexpr unsigned short kEventMilliseconds = 42;
// Ours writes the id in hexadecimal: 1234, which the peers write as the decimal 1234.
inline constexpr unsigned kThreadId = 0x1234;
inline constexpr int kLineSize = 256;

}  // namespace quillet_bench
