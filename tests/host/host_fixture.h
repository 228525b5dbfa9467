#pragma once

// The fixture of the whole-process tests: a fresh directory with the host program and the
// library beside it, the host run there, and what it left behind.

#include <gtest/gtest.h>

#include "support/text_files.h"
#include "support/unique_name.h"

#include <filesystem>
// GCC's optimiser sees uninitialised members inside <regex> under the sanitizers where
// there are none. clang has no such warning and rejects its name.
#pragma GCC diagnostic push
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>
#pragma GCC diagnostic pop
#include <string>
#include <vector>

namespace quillet_host_test {

namespace fs = std::filesystem;

// The host program and the files placed beside it, from the driver's command line.
inline fs::path gHost;
inline std::vector<fs::path> gCompanions;

inline const std::string kOn = "[Quillet]\nEnableLogLog=1\n";

// The command that runs a program, for the shell of either platform.
inline std::string Quoted(const fs::path& program) {
    std::string command(1, '"');
    command += program.string();
    command += '"';
    return command;
}

inline bool IsCompanion(const std::string& fileName) {
    for (const fs::path& companion : gCompanions) {
        if (companion.filename() == fileName) return true;
    }
    return false;
}

// What one run of the host left: its exit status, its report, and the diagnostic log files.
struct HostRun {
    int status = -1;
    std::string report;
    std::vector<fs::path> logs;
};

// A fresh directory with the host (under a name of the test's choice) and the library in
// "app", and the host's current directory "work" beside it.
class HostTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("quillet-host-" + UniqueNameSuffix());
        app = root / "app";
        work = root / "work";
        fs::create_directories(app);
        fs::create_directories(work);
    }
    void TearDown() override {
        fs::permissions(app, fs::perms::owner_all, fs::perm_options::add);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path Install(const std::string& name) {
        const fs::path host = app / (name + gHost.extension().string());
        fs::copy_file(gHost, host);
        for (const fs::path& companion : gCompanions)
            fs::copy_file(companion, app / companion.filename());
        return host;
    }

    // Runs the host in "work", with `arguments` (already quoted as the shell needs them).
    HostRun Run(const fs::path& host, const std::string& baseName,
                const std::string& arguments = "") {
        const fs::path before = fs::current_path();
        fs::current_path(work);
        const int status = std::system((Quoted(host) + arguments).c_str());
        fs::current_path(before);
        return Collect(status, baseName);
    }

    // What a run that ended with `status` left behind.
    HostRun Collect(int status, const std::string& baseName) {
        HostRun run;
        run.status = status;
        run.report = quillet_test::ReadFile(work / "host-report.txt");
        const std::regex logName("Quillet\\." + baseName + R"(\.PID-[1-9]\d*\.log)");
        for (const fs::path& directory : {app, work}) {
            for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
                const std::string name = entry.path().filename().string();
                // The library itself may bear the prefix (Quillet.Utility64.dll).
                if (name.starts_with("Quillet.") && name != "Quillet.ini" && !IsCompanion(name)) {
                    EXPECT_TRUE(std::regex_match(name, logName)) << name;
                    run.logs.push_back(entry.path());
                }
            }
        }
        return run;
    }

    fs::path root, app, work;
};

}  // namespace quillet_host_test
