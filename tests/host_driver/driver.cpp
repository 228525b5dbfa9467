// The host driver: plays one host behaviour (a row of the table) per CTest test.
//
//     host_row_driver LIBRARY ROW [--rounds N] [--runs M] [--keep]
//     host_row_driver --list
//
// For each of the row's runs the driver copies itself (as the host, named "host") and the library
// into a fresh directory with a Quillet.ini, starts that copy as `host --play ROW LIBRARY N`,
// waits for it within the row's time bound and has the row check what it left. It prints one line
// "host row ROW: M runs of N rounds, F failed" and exits with 0 when no run failed.
//
// Adding a row: in a file tests/host_driver/rows_<topic>.cpp (rows_<topic>_posix.cpp or
// _win32.cpp for one platform only), write a play function `int Play(const PlayContext&)` that
// behaves as the host does and returns the process's exit status (0 when what it saw was sound),
// an optional `bool Check(const RunResult&)` that looks at what the run left, and declare the
// row at the start of a line:
//
//     QUILLET_HOST_ROW(my_row, .about = "what the host does", .rounds = 20, .play = Play);
//
// CMake finds the name there and registers the CTest test host_row.my_row (host_row.my_row under
// the sanitizer and Windows presets too); `.runs`, `.timeoutSeconds`, `.logOn` and `.prepare`
// are optional. A play returns kNotOnThisPlatform to be counted as skipped.
#include "host_driver/driver.h"

#include "host_driver/host_process.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace quillet_host_driver {

namespace {

std::map<std::string, Row>& Rows() {
    static std::map<std::string, Row> rows;
    return rows;
}

const char* gRowName = "";

struct Options {
    std::string library;
    std::string row;
    int rounds = -1;
    int runs = -1;
    bool keep = false;
};

bool ReadOptions(int argc, char** argv, Options& options) {
    if (argc < 3) return false;
    options.library = argv[1];
    options.row = argv[2];
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--keep") {
            options.keep = true;
        } else if ((option == "--rounds" || option == "--runs") && i + 1 < argc) {
            (option == "--rounds" ? options.rounds : options.runs) = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return true;
}

std::string UniqueName() {
    std::random_device random;
    return std::to_string(random()) + std::to_string(random());
}

// The run's directory: the host and the library in "app", with the switch beside them.
fs::path Install(const Row& row, const Options& options, const std::string& hostName) {
    const fs::path root =
        fs::temp_directory_path() / ("quillet-row-" + options.row + "-" + UniqueName());
    const fs::path app = root / "app";
    fs::create_directories(app);
    fs::copy_file(OwnPath(), app / hostName);
    fs::copy_file(options.library, app / fs::path(options.library).filename());
    if (row.logOn) WriteFile(app / "Quillet.ini", "[Quillet]\nEnableLogLog=1\n");
    if (row.prepare != nullptr) row.prepare(app);
    return root;
}

bool CheckRun(const Row& row, const RunResult& run) {
    if (row.check != nullptr) return row.check(run);
    if (run.status != 0) return Fail("the host ended with status %d", run.status);
    return true;
}

int Drive(const Options& options) {
    const auto found = Rows().find(options.row);
    if (found == Rows().end()) {
        std::fprintf(stderr, "no host row %s\n", options.row.c_str());
        return 2;
    }
    const Row& row = found->second;
    gRowName = found->first.c_str();
    const int rounds = options.rounds > 0 ? options.rounds : row.rounds;
    const int runs = options.runs > 0 ? options.runs : row.runs;
    const std::string hostName = "host" + OwnPath().extension().string();
    int failed = 0;
    int skipped = 0;
    for (int r = 0; r < runs; ++r) {
        const fs::path root = Install(row, options, hostName);
        const fs::path app = root / "app";
        const std::string library = (app / fs::path(options.library).filename()).string();
        RunResult run{-1, app, 0};
        run.status =
            RunHost(app / hostName, {"--play", options.row, library, std::to_string(rounds)}, app,
                    row.timeoutSeconds, run.processId);
        if (run.status == kNotOnThisPlatform) {
            ++skipped;
        } else if (!CheckRun(row, run)) {
            ++failed;
            std::fprintf(stderr, "host row %s: run %d of %d failed (status %d)\n", gRowName, r + 1,
                         runs, run.status);
        }
        std::error_code ignored;
        if (!options.keep) fs::remove_all(root, ignored);
    }
    std::printf("host row %s: %d runs of %d rounds, %d failed\n", gRowName, runs, rounds, failed);
    if (skipped == runs) return kNotOnThisPlatform;
    return failed == 0 ? 0 : 1;
}

int Play(const char* name, const char* library, const char* rounds) {
    const auto found = Rows().find(name);
    if (found == Rows().end()) return 2;
    gRowName = found->first.c_str();
    const fs::path app = fs::path(library).parent_path();
    return found->second.play(PlayContext{library, app, std::atoi(rounds)});
}

}  // namespace

RowRegistration::RowRegistration(const char* name, const Row& row) {
    Rows()[name] = row;
}

const std::string kOpeningBanner =
    "\r\n* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\r\n\r\n\r\n";
const std::string kClosingBanner =
    "\r\n- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n\r\n\r\n";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path LogOf(const RunResult& run) {
    const fs::path log = run.app / ("Quillet.host.PID-" + std::to_string(run.processId) + ".log");
    return fs::exists(log) ? log : fs::path();
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

bool Fail(const char* format, ...) {
    std::fprintf(stderr, "host row %s: ", gRowName);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    return false;
}

}  // namespace quillet_host_driver

int main(int argc, char** argv) {
    using namespace quillet_host_driver;
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const auto& [name, row] : Rows())
            std::printf("%s\t%s\n", name.c_str(), row.about);
        return 0;
    }
    if (argc == 5 && std::strcmp(argv[1], "--play") == 0) return Play(argv[2], argv[3], argv[4]);
    Options options;
    if (!ReadOptions(argc, argv, options)) {
        std::fprintf(stderr, "usage: %s LIBRARY ROW [--rounds N] [--runs M] [--keep]\n", argv[0]);
        return 2;
    }
    return Drive(options);
}
