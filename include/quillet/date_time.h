#pragma once

#include <chrono>
#include <ctime>
#include <ratio>

#include "quillet/export.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet {

class QUILLET_API DateTime {
  public:
    // 100-nanosecond ticks since 1970-01-01 00:00:00 UTC.
    using TimePoint =
        std::chrono::time_point<std::chrono::system_clock,
                                std::chrono::duration<long long, std::ratio<1, 10000000>>>;

    // Broken-down local time; month and year stay zero- and 1900-based as in std::tm. The name
    // is the interface's own, reserved as it is; clang's warning on it is kept for other names.
#if defined(__clang__) && defined(__has_warning)
#if __has_warning("-Wreserved-identifier")
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreserved-identifier"
#define QUILLET_RESERVED_NAME_PUSHED
#endif
#endif
    class _DateTime_Detail : public std::tm {
      public:
        _DateTime_Detail() noexcept : std::tm{} {}
    };
#ifdef QUILLET_RESERVED_NAME_PUSHED
#pragma clang diagnostic pop
#undef QUILLET_RESERVED_NAME_PUSHED
#endif
    // The same record under a name that is not reserved, for the caller's own declarations.
    using LocalTime = _DateTime_Detail;

    // The class has no data; both assignments only return the object. They are exported, as
    // the library's interface has always had them, so that hosts which import them still load.
    DateTime& operator=(const DateTime& other);
    DateTime& operator=(DateTime&& other) noexcept;

    static _DateTime_Detail From(const TimePoint& point);
    static _DateTime_Detail From(const Int64* seconds);
    static _DateTime_Detail Now();
};

namespace Utility {
// "yyyy-MM-dd HH:mm:ss" in local time; the fraction of the second is dropped.
QUILLET_API Brontal::Utility::String::DString toYMDHMS(const DateTime::TimePoint& point);
}  // namespace Utility

}  // namespace Quillet
