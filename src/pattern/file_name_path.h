#pragma once

#include "levels_time/path_rules.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet::Utility {

// PatternToFileName under the given path rules: expands the first 260 characters of `pattern`
// into 260 bytes, reads them as UTF-8, anchors a path without a drive in gModuleDirectory and
// normalises the result with the limit 260. With "/" as separator a backslash stands for it.
Brontal::Utility::String::WString ExpandFileNamePattern(const char* pattern, const Int64* time,
                                                        const Paths::PathRules& rules);

}  // namespace Quillet::Utility
