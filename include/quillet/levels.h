#pragma once

#include "quillet/export.h"
#include "quillet/string.h"

// Hosts define macros under these names: <windows.h> has ERROR, a debug build -DDEBUG,
// logging and test frameworks INFO, WARN, TRACE, FATAL, ALL or OFF. Each is set aside while
// the names are declared and restored afterwards, as the host had it.
#pragma push_macro("ALL")
#undef ALL
#pragma push_macro("VERBOSE")
#undef VERBOSE
#pragma push_macro("TRACE")
#undef TRACE
#pragma push_macro("DETAIL")
#undef DETAIL
#pragma push_macro("DEBUG")
#undef DEBUG
#pragma push_macro("INFO")
#undef INFO
#pragma push_macro("NOTICE")
#undef NOTICE
#pragma push_macro("WARN")
#undef WARN
#pragma push_macro("ERROR")
#undef ERROR
#pragma push_macro("SEVERE")
#undef SEVERE
#pragma push_macro("CRITICAL")
#undef CRITICAL
#pragma push_macro("ALERT")
#undef ALERT
#pragma push_macro("FATAL")
#undef FATAL
#pragma push_macro("EMERGENCY")
#undef EMERGENCY
#pragma push_macro("OFF")
#undef OFF

namespace Quillet {

enum enLogLevel : int {
    ALL = 100,
    VERBOSE = 10000,
    TRACE = 20000,
    DETAIL = 30000,
    DEBUG = 40000,
    INFO = 50000,
    NOTICE = 60000,
    WARN = 70000,
    ERROR = 80000,
    SEVERE = 90000,
    CRITICAL = 100000,
    ALERT = 110000,
    FATAL = 120000,
    EMERGENCY = 130000,
    OFF = 320000,
};

// The same levels under names that no common header takes as a macro, for code that
// includes <windows.h> (whose ERROR is a macro) before this header: Quillet::Level::Error.
namespace Level {
inline constexpr enLogLevel All = ALL;
inline constexpr enLogLevel Verbose = VERBOSE;
inline constexpr enLogLevel Trace = TRACE;
inline constexpr enLogLevel Detail = DETAIL;
inline constexpr enLogLevel Debug = DEBUG;
inline constexpr enLogLevel Info = INFO;
inline constexpr enLogLevel Notice = NOTICE;
inline constexpr enLogLevel Warn = WARN;
inline constexpr enLogLevel Error = ERROR;
inline constexpr enLogLevel Severe = SEVERE;
inline constexpr enLogLevel Critical = CRITICAL;
inline constexpr enLogLevel Alert = ALERT;
inline constexpr enLogLevel Fatal = FATAL;
inline constexpr enLogLevel Emergency = EMERGENCY;
inline constexpr enLogLevel Off = OFF;
}  // namespace Level

namespace Utility {
// The level's name, or its decimal text when it has none (100, ALL, gives "100").
QUILLET_API const Brontal::Utility::String::DString LogLevelToName(int level);
// The level's letter (the levels table of docs/tokens.md lists them), a blank for a level
// without one.
QUILLET_API char LogLevelToChar(int level);
// A level name (trimmed, any case; WARNING for WARN), else a positive number, else 0.
QUILLET_API enLogLevel ToLogLevel(Brontal::Utility::String::DString text);
}  // namespace Utility

}  // namespace Quillet

#pragma pop_macro("OFF")
#pragma pop_macro("EMERGENCY")
#pragma pop_macro("FATAL")
#pragma pop_macro("ALERT")
#pragma pop_macro("CRITICAL")
#pragma pop_macro("SEVERE")
#pragma pop_macro("ERROR")
#pragma pop_macro("WARN")
#pragma pop_macro("NOTICE")
#pragma pop_macro("INFO")
#pragma pop_macro("DEBUG")
#pragma pop_macro("DETAIL")
#pragma pop_macro("TRACE")
#pragma pop_macro("VERBOSE")
#pragma pop_macro("ALL")
