// The os seam over the real Windows kernel, version and runtime calls.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <share.h>
#include <sys/timeb.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>

#include "levels_time/path_rules.h"
#include "platform/os.h"
#include "platform/thread_exit_handlers.h"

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

ULong ProcessId() noexcept {
    return GetCurrentProcessId();
}

ULong ThreadId() noexcept {
    return GetCurrentThreadId();
}

namespace {

using detail::RunThreadExitHandlers;
using detail::ThreadExitHandler;

void NTAPI RunThreadExitHandlersFromFiber(void* first) {
    RunThreadExitHandlers(first);
}

// A fiber-local slot's callback runs when its thread ends, after nothing else of the thread
// needs the handlers.
DWORD ThreadExitSlot() noexcept {
    static const DWORD slot = FlsAlloc(RunThreadExitHandlersFromFiber);
    return slot;
}

}  // namespace

bool AtThreadExit(void (*cleanup)(void*), void* data) noexcept {
    const DWORD slot = ThreadExitSlot();
    if (slot == FLS_OUT_OF_INDEXES) return false;
    auto* first = static_cast<ThreadExitHandler*>(FlsGetValue(slot));
    auto* handler = new (std::nothrow) ThreadExitHandler{cleanup, data, first};
    if (handler == nullptr) return false;
    if (!FlsSetValue(slot, handler)) {
        delete handler;
        return false;
    }
    return true;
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

ULong LastError() noexcept {
    return GetLastError();
}

int ErrorText(ULong code, char* out, int size) noexcept {
    if (size <= 0) return 0;
    // Without insert arguments, a text with %1-style inserts comes out with them unexpanded.
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD stored =
        FormatMessageA(flags, nullptr, code, 0x0400, out, static_cast<DWORD>(size), nullptr);
    if (stored == 0 || stored >= static_cast<DWORD>(size)) {
        out[0] = '\0';
        return 0;
    }
    return static_cast<int>(stored);
}

std::FILE* OpenDenyWrite(const char* path) noexcept {
    if (path == nullptr) return nullptr;
    // The share check comes before the truncation: a file another writer holds is left intact.
    return _fsopen(path, "wb+", _SH_DENYWR);
}

void LockStream(std::FILE* stream) noexcept {
    _lock_file(stream);
}

void UnlockStream(std::FILE* stream) noexcept {
    _unlock_file(stream);
}

void WriteAtOnce(std::FILE* stream, const WritePiece* pieces, int count) noexcept {
    if (!stream || !pieces) return;
    _lock_file(stream);
    for (int i = 0; i < count && i < kMaxWritePieces; ++i) {
        if (pieces[i].size > 0) std::fwrite(pieces[i].data, 1, pieces[i].size, stream);
    }
    std::fflush(stream);
    _unlock_file(stream);
}

bool LocalTime(Int64 seconds, std::tm& out) noexcept {
    __time64_t moment = seconds;
    return _localtime64_s(&out, &moment) == 0;
}

namespace {

// The TZ value into `out` (kValueSize bytes); false when it is unset, true with `fits` false
// when it is longer than the buffer.
bool ReadZoneValue(char (&out)[ZoneSetting::kValueSize], bool& fits) noexcept {
    out[0] = '\0';
    fits = true;
    std::size_t needed = 0;
    getenv_s(&needed, nullptr, 0, "TZ");
    if (needed == 0) return false;
    fits = needed <= sizeof out && getenv_s(&needed, out, sizeof out, "TZ") == 0;
    if (!fits) out[0] = '\0';
    return true;
}

}  // namespace

// The runtime keeps no cheaper sign of a change: the value itself is compared.
void ReadZoneSetting(ZoneSetting& out) noexcept {
    out = ZoneSetting{};
    bool fits = true;
    out.present = ReadZoneValue(out.value, fits);
    out.known = fits;
}

bool ZoneSettingUnchanged(const ZoneSetting& setting) noexcept {
    if (!setting.known) return false;
    char value[ZoneSetting::kValueSize];
    bool fits = true;
    const bool present = ReadZoneValue(value, fits);
    return present == setting.present && fits && std::strcmp(value, setting.value) == 0;
}

Int64 NowSeconds() noexcept {
    return _time64(nullptr);
}

void Now(Int64& seconds, unsigned short& milliseconds) noexcept {
    __timeb64 now{};
    _ftime64(&now);
    seconds = now.time;
    milliseconds = now.millitm;
}

int WidenFromProcessCodePage(const char* text, int length, wchar_t* out, int size) noexcept {
    if (size <= 0) return 0;
    out[0] = L'\0';
    if (text == nullptr) return 0;
    if (length < 0) length = static_cast<int>(std::strlen(text));
    if (length == 0) return 0;
    const int room = size - 1;
    int stored = MultiByteToWideChar(CP_ACP, 0, text, length, out, room);
    if (stored == 0 && length > room) {
        // A code page never yields more wide characters than it has bytes, so the first `room`
        // bytes fit; a character cut at the end comes out as the code page's default.
        stored = MultiByteToWideChar(CP_ACP, 0, text, room, out, room);
    }
    out[stored] = L'\0';
    return stored;
}

int ProcessCodePageToUtf8(const char* text, int length, char* out, int size) noexcept {
    if (out == nullptr || size <= 0) return 0;
    out[0] = '\0';
    if (text == nullptr || length <= 0) return 0;
    // Through UTF-16: a code page never yields more UTF-16 units than it has bytes.
    std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[static_cast<std::size_t>(length)]);
    if (!wide) return 0;
    const int units = MultiByteToWideChar(CP_ACP, 0, text, length, wide.get(), length);
    if (units <= 0) return 0;
    const int stored =
        WideCharToMultiByte(CP_UTF8, 0, wide.get(), units, out, size - 1, nullptr, nullptr);
    if (stored <= 0) {
        out[0] = '\0';
        return 0;
    }
    out[stored] = '\0';
    return stored;
}

void SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* directory, wchar_t* baseName,
               wchar_t* extension) noexcept {
    if (path == nullptr) path = L"";
    // A part too long for its buffer makes the runtime clear all four and raise an invalid
    // parameter; only a path that short that no part can overflow goes to the runtime, the
    // rest to the portable split of the same rules, which cuts the long part instead.
    if (std::wcslen(path) >= static_cast<std::size_t>(kPathPartSize)) {
        Paths::SplitWindowsPath(path, drive, directory, baseName, extension);
        return;
    }
    constexpr std::size_t n = kPathPartSize;
    _wsplitpath_s(path, drive, n, directory, n, baseName, n, extension, n);
}

const wchar_t* FileNameReplacedCharacters() noexcept {
    return L"#*,/:<>?^";
}

bool ReadFixedVersion(const char* path, ULong (&block)[13]) noexcept {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return false;
    std::unique_ptr<char[]> data(new (std::nothrow) char[size]);
    if (!data || !GetFileVersionInfoA(path, 0, size, data.get())) return false;
    void* fixed = nullptr;
    UINT fixedSize = 0;
    if (!VerQueryValueA(data.get(), "\\", &fixed, &fixedSize) || fixed == nullptr ||
        fixedSize < sizeof(VS_FIXEDFILEINFO)) {
        return false;
    }
    static_assert(sizeof(VS_FIXEDFILEINFO) == sizeof(block));
    std::memcpy(block, fixed, sizeof(block));
    return true;
}

}  // namespace Quillet::os
