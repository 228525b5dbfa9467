// Paths on Windows: module paths, current/temp/home directory, path split, file-name rules.

#include <cstdlib>
#include <cwchar>
#include <string>

#include "platform/os.h"
#include "platform/os_win32_common.h"
#include "platform/windows_path.h"

namespace Quillet::os {

namespace {

// The longest path the kernel hands out (the extended-length limit).
constexpr DWORD kLongestPath = 32768;

// Runs a call that fills a buffer of a given size and returns the characters stored, the
// size it needs (more than given) or 0, growing the buffer until the text fits.
template <class Call>
std::string ReadGrowing(DWORD size, Call call) {
    std::string text;
    while (size <= kLongestPath) {
        text.resize(size);
        DWORD stored = call(text.data(), size);
        if (stored == 0) return {};
        if (stored < size) {
            text.resize(stored);
            return text;
        }
        size = stored > size ? stored : size * 2;
    }
    return {};
}

std::string ModuleFileName(HMODULE module) {
    // A cut path is reported as the full size and, on newer systems, ERROR_INSUFFICIENT_BUFFER.
    return ReadGrowing(MAX_PATH, [module](char* out, DWORD size) -> DWORD {
        DWORD stored = GetModuleFileNameA(module, out, size);
        return stored == size ? size : stored;
    });
}

}  // namespace

char PathSeparator() noexcept {
    return '\\';
}

ExecutableNaming ExecutableNamingRule() noexcept {
    return ExecutableNaming::LastExtensionDropped;
}

std::string ExecutablePath() {
    return ModuleFileName(nullptr);
}

std::string LibraryPath() {
    HMODULE self = nullptr;
    const DWORD flags =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExA(flags, reinterpret_cast<LPCSTR>(&LibraryPath), &self)) return {};
    return ModuleFileName(self);
}

std::string CurrentDirectory() {
    // Given too little room, the call returns the size it needs, NUL included.
    return ReadGrowing(MAX_PATH,
                       [](char* out, DWORD size) { return GetCurrentDirectoryA(size, out); });
}

int TempDirectory(char* out, int size) noexcept {
    if (size <= 0) return 0;
    DWORD stored = GetTempPathA(static_cast<DWORD>(size), out);
    if (stored == 0 || stored >= static_cast<DWORD>(size)) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<int>(stored);
}

int HomeDirectory(char* out, int size) noexcept {
    if (size <= 0) return 0;
    out[0] = '\0';
    // Asking for the size first keeps a value that does not fit away from the runtime's
    // invalid-parameter handling. Runtimes differ in what this query returns (0 or ERANGE),
    // so only the size it reports counts.
    std::size_t needed = 0;
    getenv_s(&needed, nullptr, 0, "USERPROFILE");
    if (needed == 0 || needed > static_cast<std::size_t>(size)) return 0;
    if (getenv_s(&needed, out, static_cast<std::size_t>(size), "USERPROFILE") != 0) {
        out[0] = '\0';
        return 0;
    }
    return needed > 0 ? static_cast<int>(needed - 1) : 0;
}

// The configuration lives beside the executable only.
std::string UserConfigurationDirectory() {
    return {};
}

void SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* directory, wchar_t* baseName,
               wchar_t* extension) noexcept {
    if (path == nullptr) path = L"";
    // A part too long for its buffer makes the runtime clear all four and raise an invalid
    // parameter; only a path that short that no part can overflow goes to the runtime, the
    // rest to the portable split of the same rules, which cuts the long part instead. So does
    // a path whose second character is a colon behind anything but a letter, which the runtime
    // would take for a drive.
    const bool colonWithoutDrive = path[0] != 0 && path[1] == L':' && !Paths::BeginsWithDrive(path);
    if (colonWithoutDrive || std::wcslen(path) >= static_cast<std::size_t>(kPathPartSize)) {
        Paths::SplitWindowsPath(path, drive, directory, baseName, extension);
        return;
    }
    constexpr std::size_t n = kPathPartSize;
    _wsplitpath_s(path, drive, n, directory, n, baseName, n, extension, n);
}

const wchar_t* FileNameReplacedCharacters() noexcept {
    return L"#*,/:<>?^";
}

}  // namespace Quillet::os
