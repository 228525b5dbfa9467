#pragma once

#include <atomic>
#include <cstdio>

#include "quillet/buffer_formatter.h"
#include "quillet/export.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet {

// The framework's own diagnostic log: one file per process, every line prefixed with the
// level letter, the local time to the millisecond and the thread id, and ended by CR LF.
class QUILLET_API LogLog {
  public:
    // The class has no data; both assignments only return the object. They are exported, as
    // the library's interface has always had them, so that hosts which import them still load.
    LogLog& operator=(const LogLog& other);
    LogLog& operator=(LogLog&& other) noexcept;

    static bool IsEnable() noexcept;
    // Creates the file, or truncates one that is not this process's own log (that one keeps
    // its lines), shared for reading only, and writes the opening banner. Only a regular file
    // with no other name (on POSIX of the effective user) is used: false for anything else.
    static bool Open(const char* path);
    // Waits for the writers inside a write (some 100 ms at most; the banner goes past one that
    // stays), then writes the closing banner (only in the process that opened the file, not in
    // a child of a fork) and closes the file; later writes are dropped. Does nothing when no
    // file is open.
    static void Close();
    static void NewLine();

    // Formats one line in the calling thread's scratch buffer (elsewhere when the template or
    // an argument lies in that buffer) and writes it; does nothing at all, not even format,
    // when no file is open. A text argument of more than INT_MAX characters counts as its
    // first INT_MAX, never as a wrapped length; the line is cut to the buffer all the same.
    template <class... Args>
    static void Write(int level, const char* formatTemplate, const Args&... args) {
        if (gLogger.load(std::memory_order_relaxed) == nullptr) return;
        const detail::FormatArgList<Args...> list(args...);
        WriteList(level, formatTemplate, list.items, list.kCount);
    }

    // "<Error Code : N (0xH)> = " followed by the system's text for the code; 0 stands for
    // the calling thread's last error.
    static Brontal::Utility::String::DString ErrorCodeToString(ULong code);

  private:
    static void WriteList(int level, const char* formatTemplate, const detail::FormatArg* args,
                          int count);
    // Null while no log is open; the header reads it so that a closed log costs one load.
    static std::atomic<std::FILE*> gLogger;
};

namespace Utility {
// Whether the configuration switched the diagnostic log on.
QUILLET_API bool IsLogOn() noexcept;
}  // namespace Utility

}  // namespace Quillet
