#include "quillet/date_time.h"

#include "platform/os.h"
#include "quillet/buffer_formatter.h"

namespace Quillet {

namespace {

using Brontal::Utility::String::DString;

constexpr long long kTicksPerSecond = 10'000'000;

// Division truncates toward zero: a point less than a second before 1970 is second 0.
Int64 SecondsOf(const DateTime::TimePoint& point) noexcept {
    return point.time_since_epoch().count() / kTicksPerSecond;
}

// Only the nine standard fields are taken; a moment the conversion refuses leaves them zero.
DateTime::_DateTime_Detail LocalTimeOf(Int64 seconds) noexcept {
    DateTime::_DateTime_Detail result;
    std::tm local{};
    if (!os::LocalTime(seconds, local)) return result;
    result.tm_sec = local.tm_sec;
    result.tm_min = local.tm_min;
    result.tm_hour = local.tm_hour;
    result.tm_mday = local.tm_mday;
    result.tm_mon = local.tm_mon;
    result.tm_year = local.tm_year;
    result.tm_wday = local.tm_wday;
    result.tm_yday = local.tm_yday;
    result.tm_isdst = local.tm_isdst;
    return result;
}

// One number through the engine into the thread's scratch buffer, copied out at once so that
// the next piece may reuse the buffer. Without a scratch buffer the piece is empty.
DString MakePiece(const char* formatTemplate, int value) {
    char* scratch = Brontal::Utility::String::DString_TLSBuffer_Get();
    if (scratch == nullptr) return {};
    BufferFormatter formatter{scratch, scratch, Brontal::Utility::String::DString_TLSBuffer_Size()};
    const int written = formatter.Format(formatTemplate, value);
    return DString(scratch, written);
}

}  // namespace

DateTime& DateTime::operator=(const DateTime&) {
    return *this;
}
DateTime& DateTime::operator=(DateTime&&) noexcept {
    return *this;
}

DateTime::_DateTime_Detail DateTime::From(const TimePoint& point) {
    return LocalTimeOf(SecondsOf(point));
}

DateTime::_DateTime_Detail DateTime::From(const Int64* seconds) {
    return LocalTimeOf(*seconds);
}

DateTime::_DateTime_Detail DateTime::Now() {
    return LocalTimeOf(os::NowSeconds());
}

namespace Utility {

DString toYMDHMS(const DateTime::TimePoint& point) {
    const DateTime::_DateTime_Detail local = DateTime::From(point);
    return MakePiece("{$:d04}", local.tm_year + 1900) + '-' +
           MakePiece("{$:d02}", local.tm_mon + 1) + '-' + MakePiece("{$:d02}", local.tm_mday) +
           ' ' + MakePiece("{$:d02}", local.tm_hour) + ':' + MakePiece("{$:d02}", local.tm_min) +
           ':' + MakePiece("{$:d02}", local.tm_sec);
}

}  // namespace Utility

}  // namespace Quillet
