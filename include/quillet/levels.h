#pragma once

#include "quillet/export.h"
#include "quillet/string.h"

// Host code that includes <windows.h> first has ERROR defined as a macro.
#pragma push_macro("ERROR")
#undef ERROR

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

namespace Utility {
// The level's name, or its decimal text when it has none (100, ALL, gives "100").
QUILLET_API const Brontal::Utility::String::DString LogLevelToName(int level);
// W E S C A F Y for WARN to EMERGENCY, a blank for every other value.
QUILLET_API char LogLevelToChar(int level);
// A level name (trimmed, any case; WARNING for WARN), else a positive number, else 0.
QUILLET_API enLogLevel ToLogLevel(Brontal::Utility::String::DString text);
}  // namespace Utility

}  // namespace Quillet

#pragma pop_macro("ERROR")
