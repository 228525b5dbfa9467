// Runs the host program in fresh directories and checks the diagnostic log it leaves behind.
//
//     quillet_host_driver <host program> <file to place beside it>...
#include <quillet/version.h>

#include <gtest/gtest.h>

#include "support/log_banners.h"
#include "support/text_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
// GCC's optimiser sees uninitialised members inside <regex> under the sanitizers where
// there are none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#include <string>
#include <vector>
#include "support/unique_name.h"

namespace {

using quillet_test::kClosingBanner;
using quillet_test::kOpeningBanner;
using quillet_test::ReadFile;
using quillet_test::SplitLines;
using quillet_test::WriteFile;

namespace fs = std::filesystem;

fs::path gHost;
std::vector<fs::path> gCompanions;

const std::string kBlankPrefix = R"(  \d{8} \d{2}:\d{2}:\d{2}\.\d{3} \[[0-9A-F]{5,8}\] - )";
const std::string kOn = "[Quillet]\nEnableLogLog=1\n";

// The command that runs a program, for the shell of either platform.
std::string Quoted(const fs::path& program) {
    std::string command(1, '"');
    command += program.string();
    command += '"';
    return command;
}

bool IsCompanion(const std::string& fileName) {
    for (const fs::path& companion : gCompanions) {
        if (companion.filename() == fileName) return true;
    }
    return false;
}

std::string LibraryVersion() {
    return std::to_string(QUILLET_VERSION_MAJOR) + "." + std::to_string(QUILLET_VERSION_MINOR) +
           "." + std::to_string(QUILLET_VERSION_PATCH + 0) + "." +
           std::to_string(QUILLET_VERSION_TWEAK + 0);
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
        std::random_device random;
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

    HostRun Run(const fs::path& host, const std::string& baseName) {
        const fs::path before = fs::current_path();
        fs::current_path(work);
        HostRun run;
        run.status = std::system(Quoted(host).c_str());
        fs::current_path(before);
        run.report = ReadFile(work / "host-report.txt");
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

TEST_F(HostTest, SwitchedOnTheLogHoldsTheIdentificationLinesAndBothBanners) {
    const fs::path host = Install("Host");
    WriteFile(app / "Quillet.ini", kOn);
    const HostRun run = Run(host, "Host");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.report, "IsLogOn=1\nIsEnable=1\n");
    ASSERT_EQ(run.logs.size(), 1u);

    const std::string content = ReadFile(run.logs[0]);
    ASSERT_TRUE(content.starts_with(kOpeningBanner) && content.ends_with(kClosingBanner))
        << content;
    const std::vector<std::string> lines = SplitLines(content.substr(
        kOpeningBanner.size(), content.size() - kOpeningBanner.size() - kClosingBanner.size()));
    ASSERT_EQ(lines.size(), 8u) << content;
    const auto matches = [](const std::string& line, const std::string& text) {
        return std::regex_match(line, std::regex(kBlankPrefix + text));
    };
    EXPECT_EQ(lines[0], "");
    EXPECT_TRUE(
        matches(lines[1], R"(Quillet\.Utility, Version : )" +
                              std::regex_replace(LibraryVersion(), std::regex(R"(\.)"), R"(\.)")))
        << lines[1];
    EXPECT_TRUE(matches(lines[2], R"(Quillet\.Utility, Build @ [A-Z][a-z]{2} [1-9]\d? \d{4}, )"
                                  R"(\d{2}:\d{2}:\d{2}      \(64-bit\))"))
        << lines[2];
    EXPECT_EQ(lines[3], "");
    EXPECT_TRUE(matches(lines[4].substr(0, 34), "")) << lines[4];
    EXPECT_EQ(lines[4].substr(34), "CurrentDirectory : [" + work.string() + "]");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], "");
    EXPECT_TRUE(lines[7].starts_with("E ") && lines[7].ends_with(" - host line 1")) << lines[7];
}

TEST_F(HostTest, NoLogUnlessTheConfigurationSwitchesItOn) {
    const char* configurations[] = {
        nullptr,
        "[Other]\nEnableLogLog=1\n",
        "[Quillet]\nOther=1\n",
        "[Quillet]\nEnableLogLog=0\n",
    };
    const fs::path host = Install("Host");
    for (const char* configuration : configurations) {
        fs::remove(app / "Quillet.ini");
        if (configuration != nullptr) WriteFile(app / "Quillet.ini", configuration);
        const HostRun run = Run(host, "Host");
        const char* label = configuration ? configuration : "no Quillet.ini";
        EXPECT_EQ(run.status, 0) << label;
        EXPECT_EQ(run.report, "IsLogOn=0\nIsEnable=0\n") << label;
        EXPECT_TRUE(run.logs.empty()) << label;
    }
}

TEST_F(HostTest, AHostNameWithADotKeepsItInTheLogName) {
    const fs::path host = Install("my.tool");
    WriteFile(app / "Quillet.ini", kOn);
    const HostRun run = Run(host, R"(my\.tool)");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.logs.size(), 1u);
    EXPECT_EQ(ReadFile(work / "host-process-name.txt"), "my.tool");
}

TEST_F(HostTest, ALogThatCannotBeCreatedLeavesTheHostRunning) {
    fs::path host = Install("Host");
    std::string baseName = "Host";
    WriteFile(app / "Quillet.ini", kOn);
    fs::permissions(app, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    std::ofstream probe(app / "probe");
    if (probe) {
        // A privileged user writes in spite of the permissions: make the log's file name longer
        // than a file name may be instead.
        probe.close();
        fs::remove(app / "probe");
        baseName = std::string(240, 'h');
        const fs::path renamed = app / (baseName + host.extension().string());
        fs::rename(host, renamed);
        host = renamed;
    }
    const HostRun run = Run(host, baseName);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.report, "IsLogOn=1\nIsEnable=0\n");
    EXPECT_TRUE(run.logs.empty());
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <host program> <file to place beside it>...\n", argv[0]);
        return 2;
    }
    gHost = fs::absolute(argv[1]);
    for (int i = 2; i < argc; ++i)
        gCompanions.push_back(fs::absolute(argv[i]));
    return RUN_ALL_TESTS();
}
