#pragma once

// The kernel and runtime services the library needs, in the library's own terms. Each
// platform implements them in one file per concept (paths, threads, files, time, text, errors,
// version block): os_<concept>_win32.cpp with the real Windows calls, os_<concept>_posix.cpp
// with the POSIX equivalents. Nothing else in the library includes a platform header.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "quillet/types.h"

namespace Quillet::os {

// The directory separator of native paths: '\\' on Windows, '/' on POSIX.
char PathSeparator() noexcept;

// How an executable's file name gives its base name: on Windows without its last extension
// (my.tool.exe gives my.tool); on POSIX, where programs carry no extension, without a final
// ".exe" only.
enum class ExecutableNaming { LastExtensionDropped, ExeSuffixDropped };
ExecutableNaming ExecutableNamingRule() noexcept;

// Full path of the host process's executable file, never cut; empty when it cannot be read.
std::string ExecutablePath();
// Full path of this library's own file (the DLL or shared object); empty when unknown.
std::string LibraryPath();

ULong ProcessId() noexcept;
// The calling thread's id; read from the system once per thread (and again after a fork).
ULong ThreadId() noexcept;

// Runs `cleanup(data)` when the calling thread ends (the process's last thread excepted).
// Per-thread objects with destructors are released this way rather than as thread_local
// objects, whose destruction order at thread exit is unreliable with emulated thread-local
// storage. Returns false (and will not run it) when no record of it could be kept.
bool AtThreadExit(void (*cleanup)(void*), void* data) noexcept;

// The unload step's part: runs, on the calling thread, the cleanups that threads still alive
// registered, and unregisters the hook from the system, so that no thread ending later calls
// into the library once it is gone. A cleanup may therefore run on another thread than its
// own. Later registrations fail.
void ReleaseThreadExits() noexcept;

// Runs `prepare` in the forking thread just before a fork, `parent` in the parent and `child`
// in the child just after it (any of them may be null), so that state that another thread
// held at the fork is usable in the child. Windows has no fork: nothing is kept there.
// Returns false when the handlers could not be recorded.
bool AtFork(void (*prepare)(), void (*parent)(), void (*child)()) noexcept;

// The process's current directory; empty when it cannot be read.
std::string CurrentDirectory();

// The temporary directory, ending in the separator, written into `out` with its NUL.
// Returns its length, or 0 (and an empty text) when it is unknown or needs more than `size`.
int TempDirectory(char* out, int size) noexcept;

// The user's home directory as the system gives it, without a separator added: USERPROFILE on
// Windows; HOME on POSIX, or when it is unset or empty the password database's. Written
// into `out` with its NUL; returns its length, or 0 (and an empty text) when it is unknown
// or needs more than `size`.
int HomeDirectory(char* out, int size) noexcept;

// The folder of the user's own configuration of the library, ending in the separator, read
// when there is no Quillet.ini beside the executable (an installed program's folder is not
// the user's to write); empty where there is none. POSIX: QUILLET_CONFIG_DIR, else
// $XDG_CONFIG_HOME/quillet/, else $HOME/.config/quillet/, each only when it is an absolute
// path, and none of them in a set-user-ID or set-group-ID program. Windows: always empty.
std::string UserConfigurationDirectory();

// The calling thread's last error code (GetLastError, errno).
ULong LastError() noexcept;

// The system's message text for an error code, written at `out` (room `size`, NUL included).
// Returns the characters stored, 0 when the code has no text or the text does not fit.
int ErrorText(ULong code, char* out, int size) noexcept;

// What OpenDenyWrite does with a file already at the path.
enum class ExistingFile {
    Truncated,
    // Kept, the new bytes written at its end, when it is the very file that this process left
    // as its own (NoteLeftAsOwn) and nothing has grown or shrunk it since; truncated otherwise,
    // whatever its time, as a file left by an earlier process or written by the host is.
    KeptWhenThisProcessLeftIt,
};

// Which file an open descriptor or handle leads to: device and inode on POSIX; on Windows the
// system handle that the stream's descriptor held when it was opened.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t index = 0;
};

// Creates or opens the file for reading and writing without line-end translation, shared for
// reading only: while it stays open, other openers may read it but not write it. Only a
// regular file that has no other name is used: a FIFO, a device, a directory, a file with
// another hard link, a file owned by another user than the effective one (POSIX), and a
// symbolic link (on Windows any reparse point) in the path's last place are refused and left
// as they are, and no open of them blocks. The checks and the lock come before the truncation.
// A new file is readable by all and writable by its owner (0644, less the umask on POSIX).
// Returns null on failure; otherwise `identity`, when given, names the file opened.
std::FILE* OpenDenyWrite(const char* path, ExistingFile existing = ExistingFile::Truncated,
                         FileIdentity* identity = nullptr) noexcept;

// Whether the stream's descriptor still leads to the file of that identity: a host may have
// closed it and opened a file of its own under the same number. One fstat on POSIX; on Windows
// no system call: the runtime's descriptor must still hold the handle it was opened with.
bool LeadsTo(std::FILE* stream, const FileIdentity& identity) noexcept;

// Notes the stream's file, as it is now, as one that this process leaves as its own, so that
// a later open with KeptWhenThisProcessLeftIt in this process (a library loaded again) keeps
// it. The note outlives the library's unloading and is this process's alone: a child of a fork
// and an earlier process of the same id do not share it.
void NoteLeftAsOwn(std::FILE* stream) noexcept;

// Reads the whole file at `path` into `out` when it is a regular file (or a link to one) of at
// most `maxSize` bytes. Anything else (a FIFO, a device, a directory, a larger file, one that
// grows while it is read) is not read, and no open of it blocks: returns false, `out` empty.
bool ReadSmallRegularFile(const char* path, std::size_t maxSize, std::string& out);

// Writes the pieces to the stream's file, so that they have reached the system when the call
// returns, with nothing of another thread's between them. The stream's own buffer and lock are
// never used (a stream written this way must be written only this way): on POSIX one system
// write; on Windows one WriteFile, or, for several pieces, WriteFile calls under a lock of
// this layer. A short write is continued while the system takes more; what it refuses is
// dropped. At most kMaxWritePieces pieces. Returns true when every byte reached the file.
struct WritePiece {
    const char* data;
    std::size_t size;
};
inline constexpr int kMaxWritePieces = 4;
bool WriteAtOnce(std::FILE* stream, const WritePiece* pieces, int count) noexcept;

// Writers that were still inside a write to a stream when it had to be closed.
enum class StalledWriters {
    MayResume,  // stalled, but alive: each may still go on with its write
    Ended,      // ended by the system (Windows ends every other thread before process detach)
};
// Writes `size` bytes as the last text of the stream's file past such writers, on a line of its
// own (after a CR LF when the file does not end in one), and notes the file as NoteLeftAsOwn
// does. Nothing is done unless the stream still leads to the file of `identity`. On POSIX the
// stream's descriptor is first turned to lead nowhere, so that what a resumed writer writes
// does not reach the file, and the stream is kept (returns false). Windows cannot turn a handle
// aside: it waits briefly for the writers' lock (not at all for writers that Ended, whose lock
// is abandoned), then writes, closes the stream and returns true; without the lock it writes
// nothing. A stream not closed is not to be used or closed afterwards: a writer may hold it.
bool WriteAsLast(std::FILE* stream, const FileIdentity& identity, const char* bytes,
                 std::size_t size, StalledWriters writers) noexcept;

// Holds off a deferred cancellation of the calling thread (pthread_cancel) for its lifetime, as
// the C library's own stream functions do around their system calls: a cancellation that
// arrives meanwhile takes effect at the thread's next cancellation point outside the library,
// so that no write is cut in the middle and no lock of ours is left held. Nothing on Windows.
class CancellationHeld {
  public:
    CancellationHeld() noexcept;
    ~CancellationHeld();
    CancellationHeld(const CancellationHeld&) = delete;
    CancellationHeld& operator=(const CancellationHeld&) = delete;

  private:
    [[maybe_unused]] int m_previous;  // read on POSIX only
};

// Fills `out` with the local time (time zone and daylight saving of the process) of a count
// of seconds since 1970. Returns false when the conversion refuses the moment.
bool LocalTime(Int64 seconds, std::tm& out) noexcept;

// What local time depends on besides the moment: the time-zone setting of the process (TZ
// and what tzset made of it). Reading it walks the environment; checking it against a
// reading is cheap enough for every conversion. While the check holds, a conversion made
// after the reading is still exact.
struct ZoneSetting {
    static constexpr int kValueSize = 128;
    std::uintptr_t marks[8];  // where the platform keeps the setting, as read
    char value[kValueSize];   // the TZ value, NUL-terminated
    bool present;             // TZ was set
    bool known;               // false when the value did not fit: the check then fails
};
void ReadZoneSetting(ZoneSetting& out) noexcept;
bool ZoneSettingUnchanged(const ZoneSetting& setting) noexcept;

// The current time as whole seconds since 1970, and with the millisecond of the second.
Int64 NowSeconds() noexcept;
void Now(Int64& seconds, unsigned short& milliseconds) noexcept;

// Converts 8-bit text of the process code page to wide characters. Writes at most `size`
// wide characters, the terminating zero included; returns the count written without it.
int WidenFromProcessCodePage(const char* text, int length, wchar_t* out, int size) noexcept;

// Converts `length` bytes of process-code-page text to UTF-8 at `out` (room `size`, NUL
// included). Returns the bytes stored, or 0 (and an empty text) when the result does not fit.
// The identity on POSIX, where system texts are already UTF-8.
int ProcessCodePageToUtf8(const char* text, int length, char* out, int size) noexcept;

// The native split of a wide path into drive, directory, base name and extension, each
// into a buffer of kPathPartSize characters (zero included). On Windows the runtime's own
// split; on POSIX an absolute path's leading "/" stands as its drive.
inline constexpr int kPathPartSize = 260;
void SplitPath(const wchar_t* path, wchar_t* drive, wchar_t* directory, wchar_t* baseName,
               wchar_t* extension) noexcept;

// The characters that file-name normalisation replaces by "_" on this platform.
const wchar_t* FileNameReplacedCharacters() noexcept;

// The fixed version block (13 values, as in a Windows version resource) of a file.
// Returns false when the file has none.
bool ReadFixedVersion(const char* path, ULong (&block)[13]) noexcept;

}  // namespace Quillet::os
