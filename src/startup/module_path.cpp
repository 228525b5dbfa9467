/*
 * Cuts an executable's path into directory and base name and joins them with the process id into
 * the log's file name. The cutting functions return views into the caller's path, so its
 * characters must outlive them; only the joined name is a string of its own.
 */
#include "startup/module_path.h"

#include "platform/os.h"

namespace Quillet::Startup {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;

namespace {

constexpr std::size_t kMaxBaseName = 255;

// Folds only ASCII A to Z, so the answer doesn't depend on the locale. A name that is just ".exe"
// matches too and leaves an empty base name.
bool EndsWithExeSuffix(std::string_view name) noexcept {
    constexpr std::string_view kSuffix = ".exe";
    if (name.size() < kSuffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - kSuffix.size());
    for (std::size_t i = 0; i < kSuffix.size(); ++i) {
        const char c =
            tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != kSuffix[i]) return false;
    }
    return true;
}

StringView_Base<char> ViewOf(std::string_view text) noexcept {
    return {text.data(), static_cast<std::int32_t>(text.size())};
}

}  // namespace

// Keeping the separator lets LogFileName append to the result directly and PosixExecutableBaseName
// use its size as the name's offset, 0 without a separator.
std::string_view DirectoryOf(std::string_view path, char separator) noexcept {
    const std::size_t last = path.rfind(separator);
    return last == std::string_view::npos ? std::string_view() : path.substr(0, last + 1);
}

std::string_view WindowsExecutableBaseName(std::string_view path) noexcept {
    // "C:tool.exe" has no slash, so the name starts at 2 and gives "tool".
    const std::size_t driveEnd = path.size() >= 2 && path[1] == ':' ? 2 : 0;
    const std::size_t lastSlash = path.find_last_of("\\/");
    const std::size_t nameStart =
        lastSlash != std::string_view::npos && lastSlash >= driveEnd ? lastSlash + 1 : driveEnd;
    std::string_view name = path.substr(nameStart);
    // Searched in the name alone, so a dot in a directory never cuts it.
    const std::size_t lastDot = name.rfind('.');
    if (lastDot != std::string_view::npos) name = name.substr(0, lastDot);
    return name.substr(0, kMaxBaseName);
}

std::string_view PosixExecutableBaseName(std::string_view path) noexcept {
    std::string_view name = path.substr(DirectoryOf(path, '/').size());
    if (EndsWithExeSuffix(name)) name.remove_suffix(4);
    return name.substr(0, kMaxBaseName);
}

std::string_view ExecutableBaseName(std::string_view path) noexcept {
    return os::ExecutableNamingRule() == os::ExecutableNaming::LastExtensionDropped
               ? WindowsExecutableBaseName(path)
               : PosixExecutableBaseName(path);
}

// "/opt/app/", "tool" and 42 give "/opt/app/Quillet.tool.PID-42.log".
DString LogFileName(std::string_view directory, std::string_view baseName, ULong processId) {
    return DString(ViewOf(directory)) + "Quillet." + ViewOf(baseName) + ".PID-" +
           DString::From(processId) + ".log";
}

}  // namespace Quillet::Startup
