// Rows of the diagnostic log under the host on every platform: a second load of the library in
// one process after the log's file time went back (as a forward step of the clock, or a file
// system of whole seconds, makes it look), and a load after the host wrote over the log.
#include "host_driver/c_interface.h"
#include "host_driver/driver.h"

#include <chrono>

namespace quillet_host_driver {

namespace {

// The one log of the host's directory, once a load has made it.
fs::path TheLog(const fs::path& app) {
    for (const fs::directory_entry& entry : fs::directory_iterator(app)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Quillet.", 0) == 0 && EndsWith(name, ".log")) return entry.path();
    }
    return {};
}

// Loads the library, writes `text` as a line and unloads it again.
bool LoadWriteUnload(const PlayContext& host, const char* text) {
    Library library(host.library);
    CInterface c;
    if (!c.Find(library)) return false;
    c.logWrite(kWarn, text);
    return c.logIsEnabled() == 1 || Fail("the log is not open");
}

// The lines of both loads, the first load's closed before the second's opening banner.
bool HoldsBothLoads(const RunResult& run) {
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    const std::string text = ReadFile(LogOf(run));
    const std::size_t first = text.find(" - first load\r\n");
    const std::size_t between = text.find(kClosingBanner + kOpeningBanner);
    const std::size_t second = text.find(" - second load\r\n");
    if (first == std::string::npos) return Fail("the first load's line is gone");
    return (first < between && between < second && second != std::string::npos &&
            EndsWith(text, kClosingBanner)) ||
           Fail("the loads' lines and banners are out of order");
}

int PlaySecondLoadAfterTheClockStepped(const PlayContext& host) {
    for (int round = 0; round < host.rounds; ++round) {
        const fs::path log = TheLog(host.app);
        if (!log.empty()) fs::remove(log);
        if (!LoadWriteUnload(host, "first load")) return 1;
        // The file now looks older than the process: a clock that stepped forward since the
        // first load, or a file system that stamps whole seconds, makes it look so.
        fs::last_write_time(TheLog(host.app),
                            fs::last_write_time(TheLog(host.app)) - std::chrono::hours(1));
        if (!LoadWriteUnload(host, "second load")) return 1;
    }
    // The last round's log stays for the check, the library loaded once more for the exit.
    return 0;
}

int PlayLoadAfterTheHostWroteOverTheLog(const PlayContext& host) {
    if (!LoadWriteUnload(host, "a line of the first load")) return 1;
    WriteFile(TheLog(host.app), "the host's own text\r\n");
    return LoadWriteUnload(host, "a line of the second load") ? 0 : 1;
}

bool TruncatedForTheSecondLoad(const RunResult& run) {
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    const std::string text = ReadFile(LogOf(run));
    if (text.find("the host's own text") != std::string::npos)
        return Fail("the host's file was appended to");
    return (text.rfind(kOpeningBanner, 0) == 0 && text.find("second load") != std::string::npos &&
            text.find("first load") == std::string::npos) ||
           Fail("the log is not the second load's alone");
}

}  // namespace

QUILLET_HOST_ROW(log_second_load_after_clock_step,
                 .about = "the host loads the library again after its log's time went back an hour",
                 .rounds = 3, .play = PlaySecondLoadAfterTheClockStepped, .check = HoldsBothLoads);
QUILLET_HOST_ROW(log_load_after_host_wrote_the_file,
                 .about = "the host writes over the log between two loads: truncated",
                 .play = PlayLoadAfterTheHostWroteOverTheLog, .check = TruncatedForTheSecondLoad);

}  // namespace quillet_host_driver
