#pragma once

// The host driver's table of host behaviours: each row is one way a host can treat the library
// (load it, use it from threads, unload it, exit, fork, cancel, reuse descriptors) and what must
// hold afterwards. See driver.cpp for how a row runs and how to add one.

#include <filesystem>
#include <string>

namespace quillet_host_driver {

namespace fs = std::filesystem;

// The library as a host that loads it at run time sees it: LoadLibrary or dlopen on
// construction, FreeLibrary or dlclose on Close (or destruction).
class Library {
  public:
    explicit Library(const std::string& path);
    ~Library() { Close(); }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    bool Loaded() const { return m_handle != nullptr; }
    void* Symbol(const char* name) const;
    // The function `name` as the type of `Function` (decltype(&quillet_mdc_set)); null when
    // it is not there.
    template <class Function>
    Function Get(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }
    void Close();

  private:
    void* m_handle;
};

// What a row's play sees, in the host process of one run.
struct PlayContext {
    std::string library;  // the library's path, beside the host
    fs::path app;         // the host's directory: the library, Quillet.ini and the log lie here
    int rounds;           // how often the behaviour is repeated inside this process
};

// What a row's check sees, in the driver, once the host process of one run has ended.
struct RunResult {
    int status;     // the exit status; 128 + the signal's number for a signal, -1 at time-out
    fs::path app;   // the host's directory as the run left it
    int processId;  // the host process's id, which names its log
};

// One host behaviour. `play` runs in a host process of its own (a copy of the driver beside a
// copy of the library, in a fresh directory) and returns the process's exit status, or does not
// return at all (exit, quick_exit, a signal): that is part of the behaviour. `check` runs in the
// driver after each run; by default the run must have exited with 0.
struct Row {
    const char* about = "";
    int rounds = 1;  // per host process, in CTest's run; --rounds overrides
    int runs = 1;    // host processes per CTest run; --runs overrides
    int timeoutSeconds = 60;
    bool logOn = true;  // a Quillet.ini that switches the diagnostic log on, beside the host
    // In the driver, before each run, in the run's fresh directory.
    void (*prepare)(const fs::path& app) = nullptr;
    int (*play)(const PlayContext& host) = nullptr;
    bool (*check)(const RunResult& run) = nullptr;
};

// A row that cannot be played on this platform returns this from `play`; CTest counts it as
// skipped.
inline constexpr int kNotOnThisPlatform = 77;

struct RowRegistration {
    RowRegistration(const char* name, const Row& row);
};

// Declares a row: QUILLET_HOST_ROW(name, .about = "...", .play = Play...);
// The name must begin a line of a rows_*.cpp file, so that CMake finds it there and registers
// the CTest test host_row.<name>.
#define QUILLET_HOST_ROW(name, ...)                                                         \
    [[maybe_unused]] const ::quillet_host_driver::RowRegistration gRowRegistration_##name { \
#name, ::quillet_host_driver::Row {                                                 \
            __VA_ARGS__                                                                     \
        }                                                                                   \
    }

// Helpers for plays and checks.

// A whole file's bytes; empty when it cannot be read.
std::string ReadFile(const fs::path& path);
void WriteFile(const fs::path& path, const std::string& bytes);
// The diagnostic log that the run's host process wrote (empty path when there is none).
fs::path LogOf(const RunResult& run);
// The closing banner as the log holds it.
extern const std::string kClosingBanner;
extern const std::string kOpeningBanner;
bool EndsWith(const std::string& text, const std::string& end);
// How often `part` occurs in `text`.
int Count(const std::string& text, const std::string& part);
// Says why a play or a check failed, on the standard error, with the row's name; returns false.
bool Fail(const char* format, ...);

}  // namespace quillet_host_driver
