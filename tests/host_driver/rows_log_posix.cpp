// Rows of the diagnostic log under a POSIX host: a thread cancelled while it writes, a host that
// closes every descriptor above stderr and opens its own file under the log's number, and a file
// of another user planted at the log's name.
#include "host_driver/c_interface.h"
#include "host_driver/driver.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace quillet_host_driver {

namespace {

fs::path OwnLog(const PlayContext& host) {
    return host.app / ("Quillet.host.PID-" + std::to_string(::getpid()) + ".log");
}

CInterface gC;

// Writes line after line; its only cancellation point of its own is the test between lines.
void* WriteUntilCancelled(void*) {
    for (;;) {
        gC.logWrite(kWarn, "a line of the writer that is cancelled");
        ::pthread_testcancel();
    }
}

int PlayCancelAWriter(const PlayContext& host) {
    static auto* library = new Library(host.library);  // kept loaded, and in reach, until exit
    if (!gC.Find(*library)) return 1;
    for (int round = 0; round < host.rounds; ++round) {
        pthread_t writer{};
        if (::pthread_create(&writer, nullptr, WriteUntilCancelled, nullptr) != 0) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::pthread_cancel(writer);
        void* result = nullptr;
        ::pthread_join(writer, &result);
        if (result != PTHREAD_CANCELED) return Fail("the writer was not cancelled"), 1;
    }
    gC.logWrite(kWarn, "a line after the cancellations");
    return 0;
}

// The log holds the banners and whole lines of ours only, the last one after the cancellations.
bool WholeAfterCancellations(const RunResult& run) {
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    const std::string text = ReadFile(LogOf(run));
    if (text.rfind(kOpeningBanner, 0) != 0 || !EndsWith(text, kClosingBanner))
        return Fail("the log lacks a banner");
    const std::string body = text.substr(
        kOpeningBanner.size(), text.size() - kOpeningBanner.size() - kClosingBanner.size());
    for (std::size_t at = 0, end; at < body.size(); at = end + 2) {
        end = body.find("\r\n", at);
        if (end == std::string::npos) return Fail("a cut line");
        const std::string line = body.substr(at, end - at);
        if (!line.empty() && line.find("] - ") == std::string::npos)
            return Fail("a line without its prefix: %s", line.c_str());
    }
    return text.find(" - a line after the cancellations\r\n") != std::string::npos ||
           Fail("the line after the cancellations is missing");
}

// A careful daemon closes every descriptor above stderr at the top of main, then opens its data
// file, which gets the log's number; a record stays in its stream's buffer until exit.
int PlayHostTakesTheLogsNumber(const PlayContext& host) {
    static auto* library = new Library(host.library);  // kept loaded, and in reach, until exit
    CInterface c;
    if (!c.Find(*library)) return 1;
    c.logWrite(kWarn, "a line before the host closes its descriptors");
    for (int fd = 3; fd < 1024; ++fd)
        ::close(fd);
    static std::FILE* data = std::fopen((host.app / "host.data").c_str(), "w");
    if (data == nullptr) return 1;
    std::fputs("the host's last record\n", data);
    c.logWrite(kWarn, "a line after the host took the number");
    return c.logIsEnabled() == 0 ? 0 : (Fail("the log says it is on"), 1);
}

bool NothingOfOursInTheHostsFile(const RunResult& run) {
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    if (ReadFile(run.app / "host.data") != "the host's last record\n")
        return Fail("the host's data file holds something else than its record");
    const std::string text = ReadFile(LogOf(run));
    return text.find("after the host") == std::string::npos || Fail("a line went to the log late");
}

// A file of another user, writable by all, waits at the log's name: refused, left as it was.
int PlayAnotherUsersFileAtTheLogsName(const PlayContext& host) {
    if (::geteuid() != 0) return kNotOnThisPlatform;  // only a privileged user can plant it
    const fs::path log = OwnLog(host);
    WriteFile(log, "planted\r\n");
    if (::chmod(log.c_str(), 0666) != 0 || ::chown(log.c_str(), 65534, 65534) != 0) return 1;
    static auto* library = new Library(host.library);  // kept loaded, and in reach, until exit
    CInterface c;
    if (!c.Find(*library)) return 1;
    c.logWrite(kWarn, "a line that must not reach the planted file");
    return c.logIsEnabled() == 0 ? 0 : (Fail("the planted file was taken"), 1);
}

bool PlantedFileUntouched(const RunResult& run) {
    if (run.status == kNotOnThisPlatform) return true;
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    return ReadFile(LogOf(run)) == "planted\r\n" || Fail("the planted file was changed");
}

}  // namespace

QUILLET_HOST_ROW(log_writer_cancelled,
                 .about = "the host cancels a thread inside its diagnostic line, 20 times",
                 .rounds = 20, .play = PlayCancelAWriter, .check = WholeAfterCancellations);
QUILLET_HOST_ROW(log_descriptor_taken_by_host,
                 .about = "the host closes every descriptor above stderr and opens its own file",
                 .play = PlayHostTakesTheLogsNumber, .check = NothingOfOursInTheHostsFile);
QUILLET_HOST_ROW(log_planted_by_another_user,
                 .about = "another user's file, writable by all, at the log's name",
                 .play = PlayAnotherUsersFileAtTheLogsName, .check = PlantedFileUntouched);

}  // namespace quillet_host_driver
