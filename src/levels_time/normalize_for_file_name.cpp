/*
 * Runs NormalizePath under the rules of the platform the code is built for.
 */
#include "levels_time/path_rules.h"
#include "quillet/file_name.h"

namespace Quillet::Utility {

Brontal::Utility::String::WString NormalizeForFileName(const wchar_t* path, int limit) {
    return Paths::NormalizePath(path, limit, Paths::NativePathRules());
}

}  // namespace Quillet::Utility
