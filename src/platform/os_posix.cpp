// The os layer on POSIX (Linux): our own equivalents of the Windows calls the library uses.

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/os.h"
#include "platform/thread_exit_handlers.h"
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
    return text.empty() || text.starts_with("Unknown error") || text == "No error information";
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

ULong ProcessId() noexcept {
    return static_cast<ULong>(::getpid());
}

namespace {

// 0 until the thread first asks; no thread has the id 0.
thread_local ULong tThreadId = 0;

// The child of a fork runs on a thread of its own, whose id differs from the one cached.
void ForgetThreadId() noexcept {
    tThreadId = 0;
}

ULong ReadThreadId() noexcept {
#if defined(SYS_gettid)
    return static_cast<ULong>(::syscall(SYS_gettid));
#else
    return static_cast<ULong>(reinterpret_cast<std::uintptr_t>(::pthread_self()));
#endif
}

}  // namespace

namespace {

using detail::RunThreadExitHandlers;
using detail::ThreadExitHandler;

pthread_key_t ThreadExitKey() noexcept {
    static const pthread_key_t key = [] {
        pthread_key_t created{};
        ::pthread_key_create(&created, RunThreadExitHandlers);
        return created;
    }();
    return key;
}

}  // namespace

bool AtThreadExit(void (*cleanup)(void*), void* data) noexcept {
    const pthread_key_t key = ThreadExitKey();
    auto* first = static_cast<ThreadExitHandler*>(::pthread_getspecific(key));
    auto* handler = new (std::nothrow) ThreadExitHandler{cleanup, data, first};
    if (handler == nullptr) return false;
    if (::pthread_setspecific(key, handler) != 0) {
        delete handler;
        return false;
    }
    return true;
}

ULong ThreadId() noexcept {
    // Registered before the first id is cached, so that no fork can keep a stale one.
    static const bool forgetsOnFork = ::pthread_atfork(nullptr, nullptr, ForgetThreadId) == 0;
    if (tThreadId == 0 || !forgetsOnFork) tThreadId = ReadThreadId();
    return tThreadId;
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
    // The lock comes first: a file that another writer holds must not be truncated. Only a
    // regular file has a length to cut; a device such as /dev/full refuses ftruncate.
    struct stat status {};
    const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (regular && ::ftruncate(fd, 0) != 0)) {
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

void WriteAtOnce(std::FILE* stream, const WritePiece* pieces, int count) noexcept {
    if (!stream || !pieces) return;
    iovec vectors[kMaxWritePieces];
    int left = 0;
    for (int i = 0; i < count && left < kMaxWritePieces; ++i) {
        if (pieces[i].size > 0)
            vectors[left++] = {const_cast<char*>(pieces[i].data), pieces[i].size};
    }
    const int fd = ::fileno(stream);
    iovec* next = vectors;
    while (left > 0 && fd >= 0) {
        // A single piece goes by write, which the kernel handles faster than writev.
        const ssize_t written =
            left == 1 ? ::write(fd, next->iov_base, next->iov_len) : ::writev(fd, next, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        auto done = static_cast<std::size_t>(written);
        while (left > 0 && done >= next->iov_len) {
            done -= next->iov_len;
            ++next;
            --left;
        }
        if (left > 0) {
            next->iov_base = static_cast<char*>(next->iov_base) + done;
            next->iov_len -= done;
        }
    }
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

namespace {

// The marks of a zone setting: the environment's table, the TZ entry in it (or, while TZ is
// unset, the table's last entry) and its index (or the table's length), and the state that
// tzset leaves behind, which changes when a new TZ value has been applied.
enum ZoneMark { kTable, kEntry, kIndex, kOffset, kDaylight, kName, kDaylightName, kMarkCount };
static_assert(kMarkCount <= sizeof(ZoneSetting{}.marks) / sizeof(std::uintptr_t));

bool IsZoneEntry(const char* entry) noexcept {
    return entry[0] == 'T' && entry[1] == 'Z' && entry[2] == '=';
}

template <class T>
std::uintptr_t Mark(T value) noexcept {
    if constexpr (std::is_pointer_v<T>) {
        return reinterpret_cast<std::uintptr_t>(value);
    } else {
        return static_cast<std::uintptr_t>(value);
    }
}

void MarkApplied(std::uintptr_t (&marks)[8]) noexcept {
    marks[kOffset] = Mark(::timezone);
    marks[kDaylight] = Mark(::daylight);
    marks[kName] = Mark(::tzname[0]);
    marks[kDaylightName] = Mark(::tzname[1]);
}

bool AppliedUnchanged(const std::uintptr_t (&marks)[8]) noexcept {
    return marks[kOffset] == Mark(::timezone) && marks[kDaylight] == Mark(::daylight) &&
           marks[kName] == Mark(::tzname[0]) && marks[kDaylightName] == Mark(::tzname[1]);
}

}  // namespace

void ReadZoneSetting(ZoneSetting& out) noexcept {
    out = ZoneSetting{};
    char** table = ::environ;
    std::size_t count = 0;
    std::size_t found = SIZE_MAX;
    for (; table != nullptr && table[count] != nullptr; ++count) {
        if (found == SIZE_MAX && IsZoneEntry(table[count])) found = count;
    }
    out.marks[kTable] = Mark(table);
    MarkApplied(out.marks);
    out.known = true;
    if (found == SIZE_MAX) {
        out.marks[kIndex] = count;
        out.marks[kEntry] = count > 0 ? Mark(table[count - 1]) : 0;
        return;
    }
    const char* value = table[found] + 3;
    const std::size_t length = std::strlen(value);
    out.present = true;
    out.known = length < static_cast<std::size_t>(ZoneSetting::kValueSize);
    out.marks[kIndex] = found;
    out.marks[kEntry] = Mark(table[found]);
    if (out.known) std::memcpy(out.value, value, length + 1);
}

// The table is only ever changed by replacing an entry's pointer, shifting entries down over
// a removed one, appending, or replacing the whole table, so the slots read here lie inside
// it and any change of TZ shows in the marks.
bool ZoneSettingUnchanged(const ZoneSetting& setting) noexcept {
    if (!setting.known || !AppliedUnchanged(setting.marks)) return false;
    char** table = ::environ;
    if (Mark(table) != setting.marks[kTable]) return false;
    if (table == nullptr) return !setting.present;
    const std::size_t index = setting.marks[kIndex];
    if (setting.present) {
        const char* entry = table[index];
        return Mark(entry) == setting.marks[kEntry] && std::strcmp(entry + 3, setting.value) == 0;
    }
    return table[index] == nullptr &&
           (index == 0 || Mark(table[index - 1]) == setting.marks[kEntry]);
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

int ProcessCodePageToUtf8(const char* text, int length, char* out, int size) noexcept {
    if (out == nullptr || size <= 0) return 0;
    out[0] = '\0';
    if (text == nullptr || length <= 0 || length >= size) return 0;
    std::memcpy(out, text, static_cast<std::size_t>(length));
    out[length] = '\0';
    return length;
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

namespace {
namespace fixed_version {

// The section in which the shared library carries its version block (see entry_posix.cpp).
constexpr char kSectionName[] = ".quillet_version";
// A bound on the section table walked, far above what any linker writes.
constexpr std::size_t kMaxSections = std::size_t{1} << 20;

bool ReadAt(int fd, std::uint64_t offset, void* out, std::size_t size) noexcept {
    auto* bytes = static_cast<char*>(out);
    while (size > 0) {
        if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return false;
        ssize_t count = ::pread(fd, bytes, size, static_cast<off_t>(offset));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        bytes += count;
        size -= static_cast<std::size_t>(count);
        offset += static_cast<std::uint64_t>(count);
    }
    return true;
}

template <class Header, class Section>
bool FindBlock(int fd, ULong (&block)[13]) noexcept {
    Header header;
    if (!ReadAt(fd, 0, &header, sizeof header)) return false;
    if (header.e_shoff == 0 || header.e_shentsize != sizeof(Section)) return false;
    auto readSection = [&](std::size_t index, Section& out) {
        return ReadAt(fd, header.e_shoff + std::uint64_t{index} * sizeof(Section), &out,
                      sizeof out);
    };
    // Section 0 holds the count and the index of the names when they do not fit the header.
    Section first;
    if (!readSection(0, first)) return false;
    const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
    const std::uint64_t namesIndex =
        header.e_shstrndx != SHN_XINDEX ? header.e_shstrndx : first.sh_link;
    if (count > kMaxSections || namesIndex >= count) return false;
    Section names;
    if (!readSection(namesIndex, names) || names.sh_type != SHT_STRTAB) return false;

    for (std::size_t i = 1; i < count; ++i) {
        Section section;
        if (!readSection(i, section)) return false;
        if (section.sh_type != SHT_PROGBITS || section.sh_size < sizeof block) continue;
        if (section.sh_name >= names.sh_size ||
            names.sh_size - section.sh_name < sizeof kSectionName) {
            continue;
        }
        char name[sizeof kSectionName];
        if (!ReadAt(fd, names.sh_offset + section.sh_name, name, sizeof name) ||
            std::memcmp(name, kSectionName, sizeof name) != 0) {
            continue;
        }
        ULong found[13];
        if (!ReadAt(fd, section.sh_offset, found, sizeof found)) return false;
        std::memcpy(block, found, sizeof found);
        return true;
    }
    return false;
}

}  // namespace fixed_version
}  // namespace

// The block lies in a section of its own of an ELF file of this machine's byte order.
bool ReadFixedVersion(const char* path, ULong (&block)[13]) noexcept {
    if (!path) return false;
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    constexpr unsigned char kNativeData =
        std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
    unsigned char ident[EI_NIDENT];
    bool found = false;
    if (fixed_version::ReadAt(fd, 0, ident, sizeof ident) &&
        std::memcmp(ident, ELFMAG, SELFMAG) == 0 && ident[EI_DATA] == kNativeData) {
        if (ident[EI_CLASS] == ELFCLASS64) {
            found = fixed_version::FindBlock<Elf64_Ehdr, Elf64_Shdr>(fd, block);
        } else if (ident[EI_CLASS] == ELFCLASS32) {
            found = fixed_version::FindBlock<Elf32_Ehdr, Elf32_Shdr>(fd, block);
        }
    }
    ::close(fd);
    return found;
}

}  // namespace Quillet::os
