// The os layer on POSIX (Linux): our own equivalents of the Windows calls the library uses.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/os.h"
#include "platform/utf8.h"

namespace Quillet::os {

namespace {

// Copies `text` and its NUL into `out`; 0 and an empty text when it does not fit.
int CopyBounded(std::string_view text, char* out, int size) noexcept {
    if (!out || size <= 0) return 0;
    if (text.size() >= static_cast<std::size_t>(size)) {
        out[0] = '\0';
        return 0;
    }
    std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    return static_cast<int>(text.size());
}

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

// strerror_r comes in two shapes: the XSI one returns a status and fills the buffer, the GNU
// one returns the text, which may lie elsewhere. Overloads pick whichever was declared.
[[maybe_unused]] const char* ErrorTextFrom(int status, const char* buffer) noexcept {
    return status == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* ErrorTextFrom(const char* text, const char*) noexcept {
    return text;
}

bool IsUnknownErrorText(std::string_view text) noexcept {
    return text.empty() || text.starts_with("Unknown error");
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

ULong ProcessId() noexcept {
    return static_cast<ULong>(::getpid());
}

ULong ThreadId() noexcept {
#if defined(SYS_gettid)
    return static_cast<ULong>(::syscall(SYS_gettid));
#else
    return static_cast<ULong>(reinterpret_cast<std::uintptr_t>(::pthread_self()));
#endif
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

int HomeDirectory(char* out, int size) noexcept {
    return DirectoryFromEnvironment("HOME", nullptr, out, size);
}

ULong LastError() noexcept {
    return static_cast<ULong>(errno);
}

int ErrorText(ULong code, char* out, int size) noexcept {
    if (!out || size <= 0) return 0;
    out[0] = '\0';
    if (code > static_cast<ULong>(INT_MAX)) return 0;
    char buffer[512];
    buffer[0] = '\0';
    const char* text =
        ErrorTextFrom(::strerror_r(static_cast<int>(code), buffer, sizeof buffer), buffer);
    if (!text || IsUnknownErrorText(text)) return 0;
    return CopyBounded(text, out, size);
}

std::FILE* OpenDenyWrite(const char* path) noexcept {
    if (!path) return nullptr;
    int fd = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    // The lock comes first: a file that another writer holds must not be truncated.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "w+");
    if (!stream) ::close(fd);
    return stream;
}

void LockStream(std::FILE* stream) noexcept {
    if (stream) ::flockfile(stream);
}

void UnlockStream(std::FILE* stream) noexcept {
    if (stream) ::funlockfile(stream);
}

bool LocalTime(Int64 seconds, std::tm& out) noexcept {
    if constexpr (sizeof(time_t) < sizeof(Int64)) {
        if (seconds < static_cast<Int64>(std::numeric_limits<time_t>::min()) ||
            seconds > static_cast<Int64>(std::numeric_limits<time_t>::max())) {
            return false;
        }
    }
    time_t moment = static_cast<time_t>(seconds);
    return ::localtime_r(&moment, &out) != nullptr;
}

Int64 NowSeconds() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<Int64>(now.tv_sec);
}

void Now(Int64& seconds, unsigned short& milliseconds) noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    seconds = static_cast<Int64>(now.tv_sec);
    milliseconds = static_cast<unsigned short>(now.tv_nsec / 1000000);
}

int WidenFromProcessCodePage(const char* text, int length, wchar_t* out, int size) noexcept {
    return utf8::DecodeToWide(text, length, out, size);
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

// The version block of a file; filled in with the start-up code.
bool ReadFixedVersion(const char* path, ULong (&block)[13]) noexcept {
    (void)path;
    (void)block;
    return false;
}

}  // namespace Quillet::os
