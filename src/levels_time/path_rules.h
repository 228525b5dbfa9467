#pragma once

// Path rules of file-name normalisation as plain functions: the Windows rules and the part
// cleaning run on every platform, so their cases are tested natively as well as on Windows.
// The Windows split itself sits in the platform layer, whose Windows file uses it too.

#include "platform/os.h"
#include "platform/windows_path.h"
#include "quillet/string.h"

namespace Quillet::Paths {

// Size of each split buffer, terminating zero included: a part holds at most 259 characters.
inline constexpr int kPartSize = os::kPathPartSize;

// One platform's way of splitting and cleaning file names.
struct PathRules {
    void (*split)(const wchar_t* path, wchar_t* drive, wchar_t* directory, wchar_t* baseName,
                  wchar_t* extension) noexcept;
    const wchar_t* replaced;  // characters that become "_"
    char separator;
};

// Windows: "\" separates, and "#*,/:<>?^" are replaced.
const PathRules& WindowsPathRules() noexcept;
// This platform's rules (os::SplitPath, os::FileNameReplacedCharacters, os::PathSeparator).
const PathRules& NativePathRules() noexcept;

// A path that begins with two separators is absolute without a drive: a network path
// (\\server\share\...), or a \\?\ or \\.\ path under the Windows rules.
bool BeginsWithTwoSeparators(const wchar_t* path, char separator) noexcept;

// The length of the prefix of a \\?\ (verbatim) or \\.\ (device) path under the Windows
// rules, 0 for every other path. Normalisation takes it as it stands, and splits what follows,
// so that the drive behind it (\\?\C:) is kept too.
int WindowsPrefixLength(const wchar_t* path) noexcept;

// Cleans the NUL-terminated `part` in place: cuts it to `limit` characters (a negative limit
// counts as 0), replaces each character of `replaced` by "_" and ends it before its first
// character below 0x20. Returns the length left.
int CleanPathPart(wchar_t* part, int limit, const wchar_t* replaced) noexcept;

// Splits `path` (null counts as empty) and returns drive + cleaned directory + cleaned name,
// the name being base name and extension together; directory and name each keep at most
// `limit` characters. Under rules whose separator is the backslash the prefix of a \\?\ or
// \\.\ path comes first, unchanged, and the rest is split.
Brontal::Utility::String::WString NormalizePath(const wchar_t* path, int limit,
                                                const PathRules& rules);

}  // namespace Quillet::Paths
