// Levels, user patterns, dates, error codes and the diagnostic log.
#include <cstdint>
#include <iterator>

#include "c_api/boundary.h"
#include "levels_time/level_names.h"
#include "quillet/date_time.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "quillet/quillet.h"
#include "quillet/version.h"

namespace {

using Brontal::Utility::String::DString;
using Quillet::CApi::CopyOut;
using Quillet::CApi::GuardedWrite;

// The library's time points count 100-nanosecond ticks in 64 bits.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kLargestSeconds = INT64_MAX / kTicksPerSecond;

// No token's text holds a closing brace, so no token begins with this key.
constexpr const char* kKeyOfNoToken = "}";

// The C header's level constants beside the C++ levels they stand for.
constexpr int kLevelPairs[][2] = {
    {QUILLET_LEVEL_ALL, Quillet::Level::All},
    {QUILLET_LEVEL_VERBOSE, Quillet::Level::Verbose},
    {QUILLET_LEVEL_TRACE, Quillet::Level::Trace},
    {QUILLET_LEVEL_DETAIL, Quillet::Level::Detail},
    {QUILLET_LEVEL_DEBUG, Quillet::Level::Debug},
    {QUILLET_LEVEL_INFO, Quillet::Level::Info},
    {QUILLET_LEVEL_NOTICE, Quillet::Level::Notice},
    {QUILLET_LEVEL_WARN, Quillet::Level::Warn},
    {QUILLET_LEVEL_ERROR, Quillet::Level::Error},
    {QUILLET_LEVEL_SEVERE, Quillet::Level::Severe},
    {QUILLET_LEVEL_CRITICAL, Quillet::Level::Critical},
    {QUILLET_LEVEL_ALERT, Quillet::Level::Alert},
    {QUILLET_LEVEL_FATAL, Quillet::Level::Fatal},
    {QUILLET_LEVEL_EMERGENCY, Quillet::Level::Emergency},
    {QUILLET_LEVEL_OFF, Quillet::Level::Off},
};

constexpr bool EveryLevelPairAgrees() noexcept {
    for (const auto& pair : kLevelPairs) {
        if (pair[0] != pair[1]) return false;
    }
    return true;
}
static_assert(EveryLevelPairAgrees(), "each QUILLET_LEVEL_ constant must equal its C++ level");

// ALL has no row of its own in the table of names.
static_assert(std::size(kLevelPairs) == Quillet::Levels::kNamedLevelCount + 1,
              "every row of kLevelNames needs its QUILLET_LEVEL_ constant in kLevelPairs");

constexpr bool EveryNamedLevelHasAPair() noexcept {
    for (const Quillet::Levels::LevelName& row : Quillet::Levels::kLevelNames) {
        bool paired = false;
        for (const auto& pair : kLevelPairs)
            paired = paired || pair[1] == row.level;
        if (!paired) return false;
    }
    return true;
}
static_assert(EveryNamedLevelHasAPair(), "every row of kLevelNames needs its pair in kLevelPairs");

}  // namespace

extern "C" {

QUILLET_API const char* QUILLET_CALL quillet_version(void) {
    return QUILLET_VERSION_STRING;
}

QUILLET_API int QUILLET_CALL quillet_level_to_name(int level, char* out, int out_size) {
    return GuardedWrite(out, out_size, [&] {
        return CopyOut(std::string_view(Quillet::Utility::LogLevelToName(level)), out, out_size);
    });
}

QUILLET_API char QUILLET_CALL quillet_level_to_char(int level) {
    return Quillet::CApi::Guarded(' ', [level] { return Quillet::Utility::LogLevelToChar(level); });
}

QUILLET_API int QUILLET_CALL quillet_to_log_level(const char* text) {
    return Quillet::CApi::Guarded(0, [text] {
        const std::string_view view = Quillet::CApi::Text(text);
        return static_cast<int>(
            Quillet::Utility::ToLogLevel(DString(view.data(), static_cast<int>(view.size()))));
    });
}

QUILLET_API int QUILLET_CALL quillet_user_pattern_convert(const char* pattern, const char* key,
                                                          const char* value, char* out,
                                                          int out_size) {
    return GuardedWrite(out, out_size, [&] {
        const DString text = Quillet::Utility::UserPatternConvert(
            pattern == nullptr ? "" : pattern, key == nullptr ? kKeyOfNoToken : key, value);
        return CopyOut(std::string_view(text), out, out_size);
    });
}

QUILLET_API int QUILLET_CALL quillet_to_ymdhms(int64_t seconds, char* out, int out_size) {
    if (seconds > kLargestSeconds || seconds < -kLargestSeconds) return CopyOut({}, out, out_size);
    return GuardedWrite(out, out_size, [&] {
        const Quillet::DateTime::TimePoint point{
            Quillet::DateTime::TimePoint::duration(seconds * kTicksPerSecond)};
        return CopyOut(std::string_view(Quillet::Utility::toYMDHMS(point)), out, out_size);
    });
}

QUILLET_API int QUILLET_CALL quillet_error_code_to_text(uint32_t code, char* out, int out_size) {
    return GuardedWrite(out, out_size, [&] {
        const DString text = Quillet::LogLog::ErrorCodeToString(static_cast<Quillet::ULong>(code));
        return CopyOut(std::string_view(text), out, out_size);
    });
}

QUILLET_API int QUILLET_CALL quillet_log_is_on(void) {
    return Quillet::Utility::IsLogOn() ? 1 : 0;
}

QUILLET_API int QUILLET_CALL quillet_log_is_enabled(void) {
    return Quillet::LogLog::IsEnable() ? 1 : 0;
}

QUILLET_API void QUILLET_CALL quillet_log_write(int level, const char* text) {
    Quillet::CApi::Guarded(
        [&] { Quillet::LogLog::Write(level, "{$}", text == nullptr ? "" : text); });
}

}  // extern "C"
