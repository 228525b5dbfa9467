// Runs the host program in fresh directories and checks the diagnostic log it leaves behind.
//
//     quillet_host_driver <host program> <file to place beside it>...
#include <quillet/version.h>

#include <gtest/gtest.h>

#include "host/host_fixture.h"
#include "support/log_banners.h"
#include "support/text_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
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
#include "support/unique_name.h"

namespace {

using quillet_host_test::gHost;
using quillet_host_test::HostRun;
using quillet_host_test::HostTest;
using quillet_host_test::kOn;
using quillet_test::kClosingBanner;
using quillet_test::kOpeningBanner;
using quillet_test::ReadFile;
using quillet_test::SplitLines;
using quillet_test::WriteFile;

namespace fs = std::filesystem;

const std::string kBlankPrefix = R"(  \d{8} \d{2}:\d{2}:\d{2}\.\d{3} \[[0-9A-F]{5,8}\] - )";

std::string LibraryVersion() {
    return std::to_string(QUILLET_VERSION_MAJOR) + "." + std::to_string(QUILLET_VERSION_MINOR) +
           "." + std::to_string(QUILLET_VERSION_PATCH + 0) + "." +
           std::to_string(QUILLET_VERSION_TWEAK + 0);
}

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

// The configuration is read before the host's code runs; a file beyond 1 MiB is not read at all.
TEST_F(HostTest, AConfigurationOverOneMebibyteIsNotRead) {
    const fs::path host = Install("Host");
    const std::size_t limit = std::size_t{1} << 20;
    for (const std::size_t size : {limit, limit + 1}) {
        std::string text = kOn;
        text.resize(size, '\n');
        WriteFile(app / "Quillet.ini", text);
        const HostRun run = Run(host, "Host");
        const bool read = size <= limit;
        EXPECT_EQ(run.status, 0) << size;
        EXPECT_EQ(run.report, read ? "IsLogOn=1\nIsEnable=1\n" : "IsLogOn=0\nIsEnable=0\n") << size;
        EXPECT_EQ(run.logs.size(), read ? 1u : 0u) << size;
        for (const fs::path& log : run.logs)
            fs::remove(log);
    }
}

// The host ends, by exit or by returning from main, while threads of its own are still
// writing lines: the closing banner is the log's last text, and the host ends as usual. On
// Windows the system has ended those threads before the library's detach, some of them inside
// a write.
TEST_F(HostTest, ExitWhileThreadsWriteLeavesNoLineBehindTheBanner) {
    const fs::path host = Install("Host");
    WriteFile(app / "Quillet.ini", kOn);
    for (const char* ending : {" exit-while-writing", " return-while-writing"}) {
        for (int round = 0; round < 3; ++round) {
            const HostRun run = Run(host, "Host", ending);
            EXPECT_EQ(run.status, 0) << ending << ", round " << round;
            ASSERT_EQ(run.logs.size(), 1u) << ending << ", round " << round;
            const std::string content = ReadFile(run.logs[0]);
            fs::remove(run.logs[0]);
            EXPECT_TRUE(content.ends_with(kClosingBanner)) << ending << ", round " << round;
            EXPECT_EQ(content.find(kClosingBanner), content.size() - kClosingBanner.size())
                << ending << ", round " << round;
            EXPECT_NE(content.find(" - writer "), std::string::npos)
                << ending << ", round " << round;
        }
    }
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
    quillet_host_test::gHost = fs::absolute(argv[1]);
    for (int i = 2; i < argc; ++i)
        quillet_host_test::gCompanions.push_back(fs::absolute(argv[i]));
    return RUN_ALL_TESTS();
}
