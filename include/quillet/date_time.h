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

    // Broken-down local time; month and year stay zero- and 1900-based as in std::tm.
    class _DateTime_Detail : public std::tm {
    public:
        _DateTime_Detail() noexcept : std::tm{} {}
    };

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
