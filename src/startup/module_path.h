#pragma once

#include <string_view>

#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet::Startup {

// The part of `path` up to and including its last separator; empty when it has none.
std::string_view DirectoryOf(std::string_view path, char separator) noexcept;

// The executable's base name: the file name without its directory and without a final ".exe"
// (any case), at most 255 characters. Other extensions stay: POSIX executables carry none, so
// a dot there belongs to the name.
std::string_view ExecutableBaseName(std::string_view path, char separator) noexcept;

// "<directory>Quillet.<baseName>.PID-<processId>.log"
Brontal::Utility::String::DString LogFileName(std::string_view directory, std::string_view baseName,
                                              ULong processId);

}  // namespace Quillet::Startup
