#pragma once

#include <string_view>

#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet::Startup {

// The part of `path` up to and including its last separator; empty when it has none.
std::string_view DirectoryOf(std::string_view path, char separator) noexcept;

// The executable's base name, at most 255 characters, by the rule of each platform, so that
// both are tested everywhere. Windows: the file name without its drive, its directory (up to
// the last "\\" or "/") and its last extension, as the runtime's path split gives it, so that
// my.tool.exe gives my.tool and X.com gives X. POSIX: the file name after the last "/" without
// a final ".exe" (any case): programs carry no extension there, so another dot belongs to the
// name.
std::string_view WindowsExecutableBaseName(std::string_view path) noexcept;
std::string_view PosixExecutableBaseName(std::string_view path) noexcept;
// The base name by this platform's rule.
std::string_view ExecutableBaseName(std::string_view path) noexcept;

// "<directory>Quillet.<baseName>.PID-<processId>.log"
Brontal::Utility::String::DString LogFileName(std::string_view directory, std::string_view baseName,
                                              ULong processId);

}  // namespace Quillet::Startup
