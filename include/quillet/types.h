#pragma once

#include <cstdint>

namespace Quillet {

// The 32-bit unsigned integer of the Windows interface: `unsigned long` there, where it is
// 32 bits wide, and a fixed-width type on LP64 platforms, where `unsigned long` is 64.
#if defined(_WIN32)
using ULong = unsigned long;
#else
using ULong = std::uint32_t;
#endif

// The Windows `__int64`: a signed 64-bit count (seconds since 1970 for a moment).
using Int64 = std::int64_t;

}  // namespace Quillet
