#pragma once

// The Windows runtime's path split as a plain function: the Windows os layer falls back on it
// for paths the runtime would refuse, file-name normalisation uses it as the Windows rules on
// every platform, and its cases are tested natively as well as on Windows.

#include "platform/os.h"

namespace Quillet::Paths {

// Whether `path` begins with a drive: an ASCII letter and a colon, as Windows has no other. The
// runtime's _wsplitpath_s takes any character before a colon for one ("5:04.log").
bool BeginsWithDrive(const wchar_t* path) noexcept;

// Splits `path` by the rules of the Windows runtime's _wsplitpath_s, but for the drive, which is
// the first two characters when BeginsWithDrive; the directory runs from there up to and including
// the last '\' or '/'; the extension runs from the last '.' behind the directory to the end, the
// dot included; the base name lies between. Any part may be empty; a null path is empty.
// Each output buffer holds os::kPathPartSize characters. Unlike the runtime, which clears all
// four buffers when one part does not fit, a part longer than os::kPathPartSize - 1 characters
// is cut to that length and the others are kept; the result is false when a part was cut.
bool SplitWindowsPath(const wchar_t* path, wchar_t* drive, wchar_t* directory, wchar_t* baseName,
                      wchar_t* extension) noexcept;

}  // namespace Quillet::Paths
