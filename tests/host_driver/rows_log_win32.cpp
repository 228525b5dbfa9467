// Rows of the diagnostic log under a Windows host: a writer ended by TerminateThread inside its
// line, then the library unloaded and loaded again.
#include "host_driver/c_interface.h"
#include "host_driver/driver.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>

namespace quillet_host_driver {

namespace {

CInterface gC;
// Long enough that the writer spends most of its time in the system's write, under the
// writers' lock; written without allocating, so that it holds no lock of the heap.
char gLongText[3000];

DWORD WINAPI WriteForEver(void*) {
    for (;;)
        gC.logWrite(kWarn, gLongText);
}

DWORD WINAPI WriteOneLine(void*) {
    gC.logWrite(kWarn, "a line after the ended writer");
    return 0;
}

int PlayTerminateAWriterThenReload(const PlayContext& host) {
    std::memset(gLongText, 'x', sizeof gLongText - 1);
    {
        Library library(host.library);
        if (!gC.Find(library)) return 1;
        HANDLE writer = CreateThread(nullptr, 0, WriteForEver, nullptr, 0, nullptr);
        if (writer == nullptr) return 1;
        Sleep(30);
        TerminateThread(writer, 1);
        WaitForSingleObject(writer, INFINITE);
        CloseHandle(writer);
        HANDLE after = CreateThread(nullptr, 0, WriteOneLine, nullptr, 0, nullptr);
        const DWORD waited = after != nullptr ? WaitForSingleObject(after, 5000) : WAIT_FAILED;
        if (waited != WAIT_OBJECT_0) return Fail("the next writer never got through"), 1;
        CloseHandle(after);
    }
    Library library(host.library);
    if (!gC.Find(library)) return 1;
    gC.logWrite(kWarn, "a line of the second load");
    return gC.logIsEnabled() == 1 ? 0 : (Fail("the second load has no log"), 1);
}

bool BothLoadsClosed(const RunResult& run) {
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    const std::string text = ReadFile(LogOf(run));
    const std::size_t after = text.find(" - a line after the ended writer\r\n");
    const std::size_t between = text.find(kClosingBanner + kOpeningBanner);
    const std::size_t second = text.find(" - a line of the second load\r\n");
    return (after < between && between < second && second != std::string::npos &&
            EndsWith(text, kClosingBanner)) ||
           Fail("the first load's banner or a load's line is missing");
}

}  // namespace

QUILLET_HOST_ROW(log_writer_terminated_then_reload,
                 .about =
                     "TerminateThread of a writer inside its line, then FreeLibrary and "
                     "LoadLibrary",
                 .play = PlayTerminateAWriterThenReload, .check = BothLoadsClosed);

}  // namespace quillet_host_driver
