#include "quillet/log_log.h"

#include <chrono>
#include <cstdint>
#include <cstring>

#include "levels_time/level_names.h"
#include "levels_time/local_time_cache.h"
#include "platform/os.h"
#include "platform/stable_address.h"
#include "quillet/thread_context.h"
#include "startup/error_code_text.h"
#include "startup/log_close.h"
#include "startup/log_line_prefix.h"
#include "startup/module.h"
#include "startup/writer_gate.h"

namespace Quillet {

using Brontal::Utility::String::DString;

std::atomic<std::FILE*> LogLog::gLogger{nullptr};

namespace {

constexpr char kOpeningBanner[] =
    "\r\n* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *"
    "\r\n\r\n\r\n";
constexpr char kClosingBanner[] =
    "\r\n- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -"
    "\r\n\r\n\r\n";
static_assert(sizeof kOpeningBanner - 1 == 85 && sizeof kClosingBanner - 1 == 85);

constexpr int kErrorTextSize = 2048;

// What a thread's lines share from one line to the next: the local time of the last second
// it wrote, its date and time text, and its thread part. Plain data, so the thread-local
// record needs no construction guard.
struct LineState {
    Times::LocalTimeCache time;
    bool usualTime;  // the date and time text holds the fields
    char dateTime[Startup::kDateTimeLength];
    ULong threadId;
    int threadPartLength;  // 0 until the thread part is written
    char threadPart[Startup::kThreadPartSize];
};
thread_local LineState tLineState;

// Each line compares the zone setting (epoch 0): a process that changes its time zone gets
// the new zone's time from its next line on.
void UpdateTime(LineState& state, Int64 seconds) noexcept {
    if (state.time.Refresh(seconds, 0) == Times::LocalTimeCache::Result::Kept) return;
    state.usualTime = Startup::WriteDateTime(state.dateTime, state.time.local);
}

void UpdateThread(LineState& state, ULong threadId) noexcept {
    if (state.threadPartLength > 0 && state.threadId == threadId) return;
    state.threadPartLength = Startup::WriteThreadPart(state.threadPart, threadId);
    state.threadId = threadId;
}

// The prefix of a line at `line` (`size` bytes); returns its length.
int WritePrefix(char* line, int size, char letter) noexcept {
    LineState& state = detail::StableAddress(tLineState);
    Int64 seconds = 0;
    unsigned short milliseconds = 0;
    os::Now(seconds, milliseconds);
    UpdateTime(state, seconds);
    UpdateThread(state, os::ThreadId());
    const int length =
        Startup::kPrefixFixedLength + Startup::kDateTimeLength + state.threadPartLength;
    if (state.usualTime && milliseconds < 1000 && length < size) {
        return Startup::JoinPrefix(line, letter, state.dateTime, milliseconds, state.threadPart,
                                   state.threadPartLength);
    }
    return Startup::WriteLinePrefix(line, size, letter, state.time.local, milliseconds,
                                    state.threadId);
}

Startup::WriterGate gWriterGate;
// Writers of lines and line ends enter here; the banners are written by Open and Close alone.
Startup::WriterCount gWriters;
// The process that opened the log: a child of a fork shares the file but does not own it.
ULong gOwner = 0;
// A stream given up on because a writer stayed inside a write past closing: never closed, so
// that its descriptor cannot be reused under that writer, and kept in reach.
std::FILE* gAbandoned = nullptr;
// Set at the process's end on a system that has ended every other thread by then: a writer
// still counted inside a write will never leave.
bool gOtherThreadsEnded = false;

constexpr char kLineEnd[] = "\r\n";

// Set when the system refused part of a write (a full disk): the next write starts with a
// line end, so that its line does not continue the cut one.
std::atomic<bool> gLastWriteCut{false};

// The file that the open log's descriptor led to when it was opened.
os::FileIdentity gIdentity;

// Streams whose descriptor number the host took for a file of its own (closing ours behind
// our back): never written, closed or turned aside again, since the number is the host's now,
// and kept in reach. Older ones than the last few are let go of, still unclosed.
constexpr int kLostKept = 8;
std::atomic<std::FILE*> gLost[kLostKept] = {};
std::atomic<unsigned> gLostCount{0};

void KeepLost(std::FILE* stream) noexcept {
    gLost[gLostCount.fetch_add(1, std::memory_order_relaxed) % kLostKept].store(
        stream, std::memory_order_relaxed);
}

// Set once the open log's descriptor was found to lead elsewhere: the log is off from then
// on, and its stream is never written or closed again.
std::atomic<bool> gTaken{false};

// Whether the stream still leads to the log's file.
bool StillOurs(std::FILE* stream) noexcept {
    if (gTaken.load(std::memory_order_relaxed)) return false;
    if (os::LeadsTo(stream, gIdentity)) return true;
    gTaken.store(true, std::memory_order_relaxed);
    return false;
}

// Every write to the log goes this way: the stream's own buffer is never used, so that the
// lines, written to the file directly, keep their order with the banners.
void WritePieces(std::FILE* stream, const os::WritePiece* pieces, int count) noexcept {
    gWriterGate.Enter();
    if (!StillOurs(stream)) {
        gWriterGate.Leave();
        return;
    }
    if (gLastWriteCut.load(std::memory_order_relaxed)) {
        os::WritePiece afterCut[os::kMaxWritePieces] = {{kLineEnd, sizeof kLineEnd - 1}};
        for (int i = 0; i < count && i + 1 < os::kMaxWritePieces; ++i)
            afterCut[i + 1] = pieces[i];
        const int pieceCount = count + 1 < os::kMaxWritePieces ? count + 1 : os::kMaxWritePieces;
        gLastWriteCut.store(!os::WriteAtOnce(stream, afterCut, pieceCount),
                            std::memory_order_relaxed);
    } else if (!os::WriteAtOnce(stream, pieces, count)) {
        gLastWriteCut.store(true, std::memory_order_relaxed);
    }
    gWriterGate.Leave();
}

void WriteBytes(std::FILE* stream, const char* bytes, std::size_t size) noexcept {
    const os::WritePiece piece{bytes, size};
    WritePieces(stream, &piece, 1);
}

template <std::size_t N>
void WriteLiteral(std::FILE* stream, const char (&text)[N]) noexcept {
    WriteBytes(stream, text, N - 1);
}

}  // namespace

LogLog& LogLog::operator=(const LogLog&) {
    return *this;
}

LogLog& LogLog::operator=(LogLog&&) noexcept {
    return *this;
}

bool LogLog::IsEnable() noexcept {
    std::FILE* const stream = gLogger.load(std::memory_order_acquire);
    return stream != nullptr && StillOurs(stream);
}

namespace {

// A writer of the parent that was inside a write at the fork is not in the child to leave.
void OpenTheGatesInChild() {
    gWriterGate.Leave();
    gWriters.ForgetWritersAfterFork();
}

// Registered while the library loads, so that no fork can find the registration under way.
[[maybe_unused]] const bool gGatesOpenInChild = os::AtFork(nullptr, nullptr, OpenTheGatesInChild);

}  // namespace

bool LogLog::Open(const char* path) {
    // A log already open stays as it is: replacing it would orphan its stream, its lock and
    // its closing banner.
    if (gLogger.load() != nullptr || path == nullptr) return false;
    const os::CancellationHeld held;
    // The file that this process left as its log (a library loaded before in it) keeps its
    // lines.
    std::FILE* stream =
        os::OpenDenyWrite(path, os::ExistingFile::KeptWhenThisProcessLeftIt, &gIdentity);
    if (stream == nullptr) return false;
    gTaken.store(false, std::memory_order_relaxed);
    gOwner = os::ProcessId();
    WriteLiteral(stream, kOpeningBanner);
    gLogger.store(stream, std::memory_order_release);
    gWriters.Open();
    return true;
}

void LogLog::Close() {
    const os::CancellationHeld held;
    std::FILE* stream = gLogger.exchange(nullptr, std::memory_order_acq_rel);
    if (stream == nullptr) return;
    const bool owner = os::ProcessId() == gOwner;
    if (gWriters.ShutAndWait(gOtherThreadsEnded ? std::chrono::milliseconds(0)
                                                : std::chrono::milliseconds(100))) {
        // The descriptor that the host took is not closed under it.
        if (!StillOurs(stream)) return KeepLost(stream);
        if (owner) {
            WriteLiteral(stream, kClosingBanner);
            os::NoteLeftAsOwn(stream);
        }
        std::fclose(stream);
        return;
    }
    // A writer is still inside a write: the banner goes past it, and the stream stays open so
    // that its descriptor is never reused under that writer, unless no writer can reach it any
    // more (Windows, once the writers' lock is held).
    if (owner && os::WriteAsLast(stream, gIdentity, kClosingBanner, sizeof kClosingBanner - 1,
                                 gOtherThreadsEnded ? os::StalledWriters::Ended
                                                    : os::StalledWriters::MayResume)) {
        return;
    }
    gAbandoned = stream;
}

void Startup::CloseLogAfterOtherThreadsEnded() {
    gOtherThreadsEnded = true;
    LogLog::Close();
}

namespace {

// Lets a writer in while the log is open; the stream stays open until it leaves. A host's
// cancellation of the writer waits until it has left.
class WriterScope {
  public:
    explicit WriterScope(const std::atomic<std::FILE*>& logger) noexcept
        : m_held(),
          m_entered(gWriters.TryEnter()),
          m_stream(m_entered ? logger.load(std::memory_order_acquire) : nullptr) {}
    ~WriterScope() {
        if (m_entered) gWriters.Leave();
    }
    WriterScope(const WriterScope&) = delete;
    WriterScope& operator=(const WriterScope&) = delete;

    std::FILE* Stream() const noexcept { return m_stream; }

  private:
    os::CancellationHeld m_held;
    bool m_entered;
    std::FILE* m_stream;
};

// Writes one line: its prefix, the text and the line end.
void WriteLine(std::FILE* stream, int level, const char* text, int length) noexcept {
    // The prefix goes to the thread's layout buffer: the text lies in its internal one.
    char* const line = ThreadContext::TLSLayout::Get();
    const int size = ThreadContext::TLSLayout::Size();
    const int prefixLength = WritePrefix(line, size, Levels::LetterOf(level));
    const std::size_t textLength =
        text != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0;

    // One write per line keeps it whole among other threads' lines. A short text is copied
    // behind the prefix, since one piece costs the system less than several; a long one is
    // written from where it lies.
    constexpr std::size_t kLineEndLength = sizeof kLineEnd - 1;
    const std::size_t room = static_cast<std::size_t>(size - prefixLength);
    if (textLength + kLineEndLength <= room) {
        char* end = line + prefixLength;
        if (textLength > 0) std::memmove(end, text, textLength);
        std::memcpy(end + textLength, kLineEnd, kLineEndLength);
        WriteBytes(stream, line,
                   static_cast<std::size_t>(prefixLength) + textLength + kLineEndLength);
        return;
    }
    const os::WritePiece pieces[] = {{line, static_cast<std::size_t>(prefixLength)},
                                     {text, textLength},
                                     {kLineEnd, kLineEndLength}};
    WritePieces(stream, pieces, 3);
}

// Addresses compared as numbers: the texts need not lie in the buffer's own array.
std::uintptr_t Address(const char* p) noexcept {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Whether the template or a text argument lies, even in part, in the buffer: formatting there
// would overwrite what it has still to read.
bool ReadsFrom(const char* buffer, int size, const char* formatTemplate,
               const detail::FormatArg* args, int count) noexcept {
    const std::uintptr_t begin = Address(buffer);
    const std::uintptr_t end = begin + static_cast<std::uintptr_t>(size);
    if (formatTemplate != nullptr && Address(formatTemplate) < end) {
        // A template that starts below the buffer reaches into it when no NUL comes first.
        if (Address(formatTemplate) >= begin) return true;
        if (std::memchr(formatTemplate, '\0', begin - Address(formatTemplate)) == nullptr)
            return true;
    }
    for (int i = 0; i < count; ++i) {
        if (args[i].kind != detail::ArgKind::Text && args[i].kind != detail::ArgKind::DString)
            continue;
        const detail::TextRef& text = args[i].text;
        if (text.characters == nullptr || text.length <= 0) continue;
        const std::uintptr_t first = Address(text.characters);
        if (first < end && begin < first + static_cast<std::uintptr_t>(text.length)) return true;
    }
    return false;
}

int FormatInto(char* buffer, int size, const char* formatTemplate, const detail::FormatArg* args,
               int count) {
    BufferFormatter formatter{buffer, buffer, size};
    const int length = formatter.FormatList(formatTemplate, args, count);
    buffer[length] = '\0';
    return length;
}

// The room a message has in the thread's scratch buffer, which holds 4096 bytes.
constexpr int kMessageRoom = 4096 - 4;

// The rare line whose text lies in the scratch buffer is formatted on the stack instead.
[[gnu::noinline]] void WriteFormattedAside(std::FILE* stream, int level, const char* formatTemplate,
                                           const detail::FormatArg* args, int count) {
    char aside[kMessageRoom];
    const int length = FormatInto(aside, kMessageRoom, formatTemplate, args, count);
    WriteLine(stream, level, aside, length);
}

}  // namespace

void LogLog::NewLine() {
    const WriterScope writer(gLogger);
    if (std::FILE* stream = writer.Stream()) WriteLiteral(stream, kLineEnd);
}

void LogLog::WriteList(int level, const char* formatTemplate, const detail::FormatArg* args,
                       int count) {
    const WriterScope writer(gLogger);
    std::FILE* const stream = writer.Stream();
    if (stream == nullptr) return;
    char* const buffer = ThreadContext::TLSInternal::Get();
    const int size = ThreadContext::TLSInternal::Size();
    if (ReadsFrom(buffer, size, formatTemplate, args, count)) {
        WriteFormattedAside(stream, level, formatTemplate, args, count);
        return;
    }
    const int length = FormatInto(buffer, size - 4, formatTemplate, args, count);
    WriteLine(stream, level, buffer, length);
}

DString LogLog::ErrorCodeToString(ULong code) {
    if (code == 0) code = os::LastError();
    char buffer[kErrorTextSize];
    DString result(buffer, Startup::WriteErrorCodeText(code, buffer, kErrorTextSize));
    result.TrimRight();
    return result;
}

namespace Utility {

bool IsLogOn() noexcept {
    return gEnableLogLog;
}

}  // namespace Utility

}  // namespace Quillet
