// Starts the file-name host in fresh directories through the Win32 API and checks its log file
// and the file names it expands.
//
//     quillet_host_win32_driver <host program> <file to place beside it>...
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <quillet/version.h>

#include <gtest/gtest.h>

#include "support/log_banners.h"
#include "support/text_files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using quillet_test::kClosingBanner;
using quillet_test::kOpeningBanner;
using quillet_test::ReadFile;
using quillet_test::WriteFile;

namespace fs = std::filesystem;

fs::path gHost;
std::vector<fs::path> gCompanions;

// What follows the prefix of a line (34 characters: level, date, time, thread id).
constexpr std::size_t kPrefixLength = 34;

std::vector<std::string> Lines(const std::string& text, const std::string& end) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t stop; (stop = text.find(end, at)) != std::string::npos; at = stop + end.size())
        lines.push_back(text.substr(at, stop - at));
    return lines;
}

// The text after the prefix of each log line, "" for an empty line.
std::vector<std::string> LogTexts(const std::string& lines) {
    std::vector<std::string> texts;
    for (const std::string& line : Lines(lines, "\r\n"))
        texts.push_back(line.size() > kPrefixLength ? line.substr(kPrefixLength) : line);
    return texts;
}

// The version the file's own resource carries, as the version line writes it.
std::string ResourceVersion(const fs::path& file) {
    const std::string path = file.string();
    DWORD ignored = 0;
    std::vector<char> data(GetFileVersionInfoSizeA(path.c_str(), &ignored));
    void* block = nullptr;
    UINT size = 0;
    if (data.empty() ||
        !GetFileVersionInfoA(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) ||
        !VerQueryValueA(data.data(), "\\", &block, &size)) {
        return {};
    }
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(block);
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS)) + "." +
           std::to_string(LOWORD(fixed->dwFileVersionLS));
}

struct HostRun {
    DWORD exitCode = 1;
    DWORD processId = 0;
    std::vector<std::string> report;
};

// A fresh directory with the host and the library in "app", and the host's current directory
// "work" beside it.
class HostWin32Test : public ::testing::Test {
  protected:
    void SetUp() override {
        static int counter = 0;
        root =
            fs::temp_directory_path() / ("quillet-win32-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(++counter));
        app = root / "app";
        work = root / "work";
        fs::create_directories(app);
        fs::create_directories(work);
        host = app / "Host.exe";
        fs::copy_file(gHost, host);
        for (const fs::path& companion : gCompanions)
            fs::copy_file(companion, app / companion.filename());
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Runs the host in "work" with the patterns given. The host starts suspended, before the
    // loader has attached the library, so that `beforeAttach` sees its process id first.
    HostRun Run(const std::vector<std::string>& patterns = {},
                const std::function<void(DWORD)>& beforeAttach = {}) {
        std::string lines;
        for (const std::string& pattern : patterns)
            lines += pattern + "\n";
        WriteFile(work / "host-patterns.txt", lines);

        std::wstring commandLine = L"\"" + host.wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        HostRun run;
        if (!CreateProcessW(host.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                            CREATE_SUSPENDED, nullptr, work.c_str(), &startup, &process)) {
            ADD_FAILURE() << "CreateProcessW failed: " << GetLastError();
            return run;
        }
        run.processId = process.dwProcessId;
        if (beforeAttach) beforeAttach(process.dwProcessId);
        ResumeThread(process.hThread);
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        GetExitCodeProcess(process.hProcess, &run.exitCode);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        run.report = Lines(ReadFile(work / "host-report.txt"), "\n");
        return run;
    }

    void RenameHost(const std::string& fileName) {
        const fs::path renamed = app / fileName;
        fs::rename(host, renamed);
        host = renamed;
    }

    fs::path LogFile(DWORD processId, const std::string& baseName = "Host") const {
        return app / ("Quillet." + baseName + ".PID-" + std::to_string(processId) + ".log");
    }

    // Every diagnostic log file in the two directories.
    std::vector<fs::path> LogFiles() const {
        std::vector<fs::path> logs;
        for (const fs::path& directory : {app, work}) {
            for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
                const std::string name = entry.path().filename().string();
                if (name.starts_with("Quillet.") && name.ends_with(".log"))
                    logs.push_back(entry.path());
            }
        }
        return logs;
    }

    fs::path root, app, work, host;
};

TEST_F(HostWin32Test, LogBesideTheHostHoldsTheIdentificationLinesAndBothBanners) {
    WriteFile(app / "Quillet.ini", "[Quillet]\r\nEnableLogLog=1\r\n");
    const HostRun run = Run();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report, (std::vector<std::string>{"IsLogOn=1", "IsEnable=1", "Caught=1"}));
    ASSERT_EQ(LogFiles(), std::vector<fs::path>{LogFile(run.processId)});

    const std::string content = ReadFile(LogFile(run.processId));
    ASSERT_TRUE(content.starts_with(kOpeningBanner)) << content;
    ASSERT_TRUE(content.ends_with(kClosingBanner)) << content;
    const std::vector<std::string> texts = LogTexts(content.substr(
        kOpeningBanner.size(), content.size() - kOpeningBanner.size() - kClosingBanner.size()));
    ASSERT_EQ(texts.size(), 7u) << content;

    const std::string version = ResourceVersion(app / "Quillet.Utility64.dll");
    EXPECT_EQ(version, QUILLET_VERSION_STRING);
    EXPECT_EQ(texts[0], "");
    EXPECT_EQ(texts[1], "Quillet.Utility, Version : " + version);
    EXPECT_TRUE(texts[2].starts_with("Quillet.Utility, Build @ ")) << texts[2];
    EXPECT_TRUE(texts[2].ends_with("      (64-bit)")) << texts[2];
    EXPECT_EQ(texts[3], "");
    EXPECT_EQ(texts[4], "CurrentDirectory : [" + work.string() + "]");
    EXPECT_EQ(texts[5], "");
    EXPECT_EQ(texts[6], "");
}

TEST_F(HostWin32Test, WithoutTheConfigurationNoFileIsWritten) {
    const HostRun run = Run();
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report, (std::vector<std::string>{"IsLogOn=0", "IsEnable=0", "Caught=1"}));
    EXPECT_TRUE(LogFiles().empty());
}

TEST_F(HostWin32Test, ALogThatCannotBeCreatedLeavesTheHostRunning) {
    WriteFile(app / "Quillet.ini", "[Quillet]\r\nEnableLogLog=1\r\n");
    // A directory of the log file's name stands in the way.
    const HostRun run =
        Run({}, [this](DWORD processId) { fs::create_directory(LogFile(processId)); });
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report, (std::vector<std::string>{"IsLogOn=1", "IsEnable=0", "Caught=1"}));
    EXPECT_TRUE(fs::is_directory(LogFile(run.processId)));
    EXPECT_TRUE(fs::is_empty(LogFile(run.processId)));
}

TEST_F(HostWin32Test, TheBaseNameIsTheHostsFileNameWithoutItsLastExtension) {
    WriteFile(app / "Quillet.ini", "[Quillet]\r\nEnableLogLog=1\r\n");
    const std::pair<std::string, std::string> cases[] = {
        {"my.tool.exe", "my.tool"},
        {"X.com", "X"},
        {"HOST.EXE", "HOST"},
    };
    for (const auto& [fileName, baseName] : cases) {
        RenameHost(fileName);
        const HostRun run = Run({"{ProcessName}.log"});
        EXPECT_EQ(run.exitCode, 0u) << fileName;
        ASSERT_FALSE(run.report.empty()) << fileName;
        EXPECT_EQ(run.report.back(), app.string() + "\\" + baseName + ".log") << fileName;
        EXPECT_TRUE(fs::is_regular_file(LogFile(run.processId, baseName))) << fileName;
    }
}

// A network path, or a \\?\ path, is absolute: it is neither anchored nor cleaned.
TEST_F(HostWin32Test, FileNamesWithoutADriveAreAnchoredInTheHostsDirectory) {
    const std::string directory = app.string() + "\\";
    // With its separator: libstdc++ keeps the one GetTempPath ends with, libc++ drops it.
    const std::string temp = (fs::temp_directory_path() / "").string();
    const HostRun run = Run({
        "logs\\{ProcessName}-{ProcessID}.log",
        "\\logs\\a.log",
        "\\\\server\\share\\a.log",
        "\\\\?\\C:\\logs\\a.log",
        "{AppPath}x.log",
        "",
        "C:\\logs\\{ProcessName}_{ProcessID}.log",
        "{foo}.log",
        "{Temp}t.log",
    });
    const std::string pid = std::to_string(run.processId);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.report, (std::vector<std::string>{
                              "IsLogOn=0",
                              "IsEnable=0",
                              "Caught=1",
                              directory + "logs\\Host-" + pid + ".log",
                              directory + "\\logs\\a.log",
                              "\\\\server\\share\\a.log",
                              "\\\\?\\C:\\logs\\a.log",
                              directory + "x.log",
                              directory,
                              "C:\\logs\\Host_" + pid + ".log",
                              directory + "{foo}.log",
                              temp + "t.log",
                          }));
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
