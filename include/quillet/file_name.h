#pragma once

#include <cstddef>

#include "quillet/export.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet::Utility {

// Cuts the directory and the name (base name and extension) to `limit` characters each,
// replaces the characters unwanted in file names by "_" and ends each part at its first
// control character. The drive is kept as it is.
QUILLET_API Brontal::Utility::String::WString NormalizeForFileName(const wchar_t* path, int limit);

// Expands a log-file name pattern for the moment `*time` into a normalised wide path; a path
// without a drive is anchored in the host executable's directory.
QUILLET_API Brontal::Utility::String::WString PatternToFileName(const char* pattern,
                                                                const Int64* time);
// The same; kept for callers built against the form whose moment was not const.
QUILLET_API Brontal::Utility::String::WString PatternToFileName(const char* pattern, Int64* time);
// A null moment, which neither of the two above would take without a cast.
inline Brontal::Utility::String::WString PatternToFileName(const char* pattern, std::nullptr_t) {
    return PatternToFileName(pattern, static_cast<const Int64*>(nullptr));
}
QUILLET_API Brontal::Utility::String::WString PatternToFileName(const char* pattern);

}  // namespace Quillet::Utility
