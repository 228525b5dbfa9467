// Paths on POSIX: module paths, current/temp/home directory, path split, file-name rules.

#include <dlfcn.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>

#include "platform/os.h"

namespace Quillet::os {

namespace {

// A directory from the environment, or the fallback when the variable is unset or empty,
// written with a trailing separator.
int DirectoryFromEnvironment(const char* variable, const char* fallback, char* out,
                             int size) noexcept {
    if (!out || size <= 0) return 0;
    const char* value = std::getenv(variable);
    if (!value || !*value) value = fallback;
    if (!value) {
        out[0] = '\0';
        return 0;
    }
    std::string_view directory(value);
    bool needsSeparator = directory.back() != '/';
    std::size_t total = directory.size() + (needsSeparator ? 1 : 0);
    if (total >= static_cast<std::size_t>(size)) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, directory.data(), directory.size());
    if (needsSeparator) out[directory.size()] = '/';
    out[total] = '\0';
    return static_cast<int>(total);
}

// `text` as it stands with its NUL, or an empty text and 0 when there is none or it does not fit.
int CopyWhole(const char* text, char* out, int size) noexcept {
    const std::size_t length = text ? std::strlen(text) : 0;
    if (length == 0 || length >= static_cast<std::size_t>(size)) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text, length + 1);
    return static_cast<int>(length);
}

// The calling user's home directory in the password database; null when it has no entry, or
// when the entry needs more than `size` bytes of `buffer`.
const char* PasswordDatabaseHome(char* buffer, std::size_t size) noexcept {
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer, size, &found) != 0 || !found) return nullptr;
    return found->pw_dir;
}

// Copies at most kPathPartSize - 1 characters of `part` into `out`, if there is an `out`.
void StorePathPart(std::wstring_view part, wchar_t* out) noexcept {
    if (!out) return;
    std::size_t count = part.size() < kPathPartSize - 1 ? part.size() : kPathPartSize - 1;
    if (count) std::wmemcpy(out, part.data(), count);
    out[count] = L'\0';
}

}  // namespace

char PathSeparator() noexcept {
    return '/';
}

ExecutableNaming ExecutableNamingRule() noexcept {
    return ExecutableNaming::ExeSuffixDropped;
}

std::string ExecutablePath() {
    // readlink neither terminates nor reports truncation: grow until the link fits.
    std::string path(256, '\0');
    for (;;) {
        ssize_t count = ::readlink("/proc/self/exe", path.data(), path.size());
        if (count < 0) return {};
        if (static_cast<std::size_t>(count) < path.size()) {
            path.resize(static_cast<std::size_t>(count));
            return path;
        }
        if (path.size() > (1u << 20)) return {};
        path.resize(path.size() * 2);
    }
}

std::string LibraryPath() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&LibraryPath), &info) == 0 || !info.dli_fname) return {};
    if (char* resolved = ::realpath(info.dli_fname, nullptr)) {
        std::string path(resolved);
        std::free(resolved);
        return path;
    }
    return info.dli_fname;
}

std::string CurrentDirectory() {
    std::string directory(256, '\0');
    for (;;) {
        if (::getcwd(directory.data(), directory.size())) {
            directory.resize(std::strlen(directory.c_str()));
            return directory;
        }
        if (errno != ERANGE || directory.size() > (1u << 20)) return {};
        directory.resize(directory.size() * 2);
    }
}

int TempDirectory(char* out, int size) noexcept {
    return DirectoryFromEnvironment("TMPDIR", "/tmp/", out, size);
}

// HOME as it stands, as Windows gives USERPROFILE, so that "{HomePath}\\app.log" reads the same
// on both; a HOME that is unset or empty leaves the password database to answer.
int HomeDirectory(char* out, int size) noexcept {
    if (!out || size <= 0) return 0;
    const char* home = std::getenv("HOME");
    if (home && *home) return CopyWhole(home, out, size);
    char entry[4096];
    return CopyWhole(PasswordDatabaseHome(entry, sizeof entry), out, size);
}

// secure_getenv: a set-user-ID program must not let its caller choose the file it reads and
// the folder its log is written to.
std::string UserConfigurationDirectory() {
    struct Place {
        const char* variable;
        const char* below;  // the folder of the library's own below the variable's
    };
    constexpr Place places[] = {
        {"QUILLET_CONFIG_DIR", ""}, {"XDG_CONFIG_HOME", "quillet/"}, {"HOME", ".config/quillet/"}};
    for (const Place& place : places) {
        const char* value = ::secure_getenv(place.variable);
        if (!value || value[0] != '/') continue;
        std::string directory(value);
        if (directory.back() != '/') directory += '/';
        return directory + place.below;
    }
    return {};
}

void SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* directory, wchar_t* baseName,
               wchar_t* extension) noexcept {
    std::wstring_view rest = path ? std::wstring_view(path) : std::wstring_view();
    std::wstring_view root = rest.starts_with(L'/') ? rest.substr(0, 1) : std::wstring_view();
    rest.remove_prefix(root.size());
    std::size_t lastSeparator = rest.rfind(L'/');
    std::size_t nameStart = lastSeparator == std::wstring_view::npos ? 0 : lastSeparator + 1;
    std::wstring_view name = rest.substr(nameStart);
    std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring_view::npos) dot = name.size();

    StorePathPart(root, drive);
    StorePathPart(rest.substr(0, nameStart), directory);
    StorePathPart(name.substr(0, dot), baseName);
    StorePathPart(name.substr(dot), extension);
}

const wchar_t* FileNameReplacedCharacters() noexcept {
    return L"#*,:<>?^";
}

}  // namespace Quillet::os
