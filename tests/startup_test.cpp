#include <quillet/levels.h>
#include <quillet/log_log.h>

#include <gtest/gtest.h>

#include "support/log_banners.h"
#include "support/text_files.h"

#include <chrono>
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

#include "platform/os.h"
#include "quillet/version.h"
#include "startup/build_info.h"
#include "startup/file_version_info.h"
#include "startup/module.h"
#include "startup/module_path.h"
#include "support/unique_name.h"

namespace {

using quillet_test::kClosingBanner;
using quillet_test::kOpeningBanner;
using quillet_test::ReadFile;
using quillet_test::SplitLines;
using quillet_test::WriteFile;

namespace fs = std::filesystem;
using Quillet::gEnableLogLog;
using Quillet::gModuleDirectory;
using Quillet::gModulePath;
using Quillet::LogLog;
using Quillet::Startup::FileVersionInfo;

// A prefix of a line whose level has no letter.
const std::string kBlankPrefix = R"(  \d{8} \d{2}:\d{2}:\d{2}\.\d{3} \[[0-9A-F]{5,8}\] - )";
// The day has neither a leading zero nor a second space in front, so a padded day would not match.
const std::string kBuildText =
    R"(Quillet\.Utility, Build @ [A-Z][a-z]{2} [1-9]\d? \d{4}, \d{2}:\d{2}:\d{2})";

// The suffix keeps the directories of different tests and runs apart. The caller has to remove the
// directory.
fs::path MakeFreshDirectory() {
    std::random_device random;
    fs::path directory = fs::temp_directory_path() / ("quillet-startup-" + UniqueNameSuffix());
    fs::create_directories(directory);
    return directory;
}

std::string Separator() {
    return std::string(1, Quillet::os::PathSeparator());
}

// The Windows rule drops the last extension, whatever it is: "host.exe.bak" becomes "host.exe".
// The POSIX rule drops "exe" in capitals too, but keeps others, as a dot is common in names there:
// "X.com" stays whole. Dots in directories do not count. "C:Host.exe" has no separator and so no
// directory, yet the drive is not part of its base name.
TEST(ModulePath, DirectoryAndBaseNameOfTheExecutable) {
    struct Case {
        const char* path;
        char separator;
        const char* directory;
        const char* baseName;
    };
    // A "\\" separator names a Windows path, read by the Windows rule; "/" a POSIX path.
    const Case cases[] = {
        {"C:\\Apps\\Host.exe", '\\', "C:\\Apps\\", "Host"},
        {"C:\\Host.exe", '\\', "C:\\", "Host"},
        {"C:\\Apps\\my.tool.exe", '\\', "C:\\Apps\\", "my.tool"},
        {"C:\\Apps\\HOST.EXE", '\\', "C:\\Apps\\", "HOST"},
        {"C:\\Apps\\Host", '\\', "C:\\Apps\\", "Host"},
        {"C:\\Apps\\X.com", '\\', "C:\\Apps\\", "X"},
        {"C:\\Apps\\host.exe.bak", '\\', "C:\\Apps\\", "host.exe"},
        {"C:\\my.apps\\host", '\\', "C:\\my.apps\\", "host"},
        {"C:Host.exe", '\\', "", "Host"},
        {"/opt/app/host", '/', "/opt/app/", "host"},
        {"/opt/app/my.tool", '/', "/opt/app/", "my.tool"},
        {"/opt/app/X.com", '/', "/opt/app/", "X.com"},
        {"/opt/app/host.EXE", '/', "/opt/app/", "host"},
        {"/opt/my.app/host", '/', "/opt/my.app/", "host"},
        {"/host", '/', "/", "host"},
        {"/opt/app/", '/', "/opt/app/", ""},
        {"host", '/', "", "host"},
        {"", '/', "", ""},
    };
    for (const Case& c : cases) {
        // The directory keeps its trailing separator, so a file name can be appended to it as it
        // is. Without a separator it is empty.
        EXPECT_EQ(Quillet::Startup::DirectoryOf(c.path, c.separator), c.directory) << c.path;
        const std::string_view baseName = c.separator == '\\'
                                              ? Quillet::Startup::WindowsExecutableBaseName(c.path)
                                              : Quillet::Startup::PosixExecutableBaseName(c.path);
        EXPECT_EQ(baseName, c.baseName) << c.path;
    }
}

// The directory has 503 characters and must come back whole, while a base name of 300 is cut to
// 255. The Windows call also passes a path with "/" behind the drive, which has to separate
// directories there as well.
TEST(ModulePath, LongPathsAreNeverCutButTheBaseNameIs) {
    const std::string directory =
        std::string(1, '/') + std::string(300, 'd') + '/' + std::string(200, 'e') + '/';
    const std::string name(300, 'n');
    EXPECT_EQ(Quillet::Startup::DirectoryOf(directory + "host", '/'), directory);
    EXPECT_EQ(Quillet::Startup::PosixExecutableBaseName(directory + name), name.substr(0, 255));
    EXPECT_EQ(Quillet::Startup::WindowsExecutableBaseName("C:" + directory + name + ".exe"),
              name.substr(0, 255));
}

TEST(ModulePath, LogFileNameJoinsDirectoryBaseNameAndProcessId) {
    EXPECT_EQ(std::string_view(Quillet::Startup::LogFileName("C:\\Apps\\", "Host", 812)),
              "C:\\Apps\\Quillet.Host.PID-812.log");
    // This id is above 2147483647, the largest signed 32-bit value, so it would come out negative
    // if it were formatted as signed.
    EXPECT_EQ(std::string_view(Quillet::Startup::LogFileName("/opt/", "my.tool", 4000000000u)),
              "/opt/Quillet.my.tool.PID-4000000000.log");
}

// Reads the globals as they were set when the process was loaded, without a call to Attach from
// this test.
TEST(ModulePath, TheLoadedProcessKnowsItsExecutable) {
    const std::string executable = Quillet::os::ExecutablePath();
    ASSERT_FALSE(executable.empty());
    EXPECT_EQ(std::string_view(gModulePath), executable);
    const std::string_view directory = gModuleDirectory;
    EXPECT_TRUE(directory.ends_with(Separator()));
    EXPECT_TRUE(executable.starts_with(directory));
    // No separator may follow the directory, which shows that the path was split at its last one.
    EXPECT_EQ(executable.find(Separator(), directory.size()), std::string::npos);
}

// The compiler's date pads a day below 10 with a space, as in "Jan  3 2024"; the build text has to
// close that gap to a single space.
TEST(BuildIdentification, TheCompilersDateAndTimeBecomeTheBuildText) {
    const std::pair<const char*, const char*> cases[] = {
        {"Jan 23 2024", "Quillet.Utility, Build @ Jan 23 2024, 09:07:31"},
        {"Jan  3 2024", "Quillet.Utility, Build @ Jan 3 2024, 09:07:31"},
        {"Dec 31 1999", "Quillet.Utility, Build @ Dec 31 1999, 09:07:31"},
    };
    for (const auto& [date, expected] : cases) {
        EXPECT_EQ(Quillet::Startup::MakeBuildIdentification(date, "09:07:31").view(), expected);
    }
    EXPECT_TRUE(std::regex_match(Quillet::Startup::BuildIdentification(), std::regex(kBuildText)))
        << Quillet::Startup::BuildIdentification();
}

TEST(FileVersionInfoTest, TextOfAValidRecordIsTheFileVersion) {
    FileVersionInfo info;
    EXPECT_EQ(std::string_view(info.ToString()), "");
    info.valid = true;
    info.block.signature = Quillet::Startup::kFixedFileInfoSignature;
    info.block.fileVersionMS = (8u << 16) | 0u;
    info.block.fileVersionLS = (1u << 16) | 40123u;
    info.block.productVersionMS = (9u << 16) | 9u;
    EXPECT_EQ(std::string_view(info.ToString()), "8.0.1.40123");
    info.block.fileVersionMS = 0xFFFFFFFF;
    info.block.fileVersionLS = 0xFFFFFFFF;
    EXPECT_EQ(std::string_view(info.ToString()), "65535.65535.65535.65535");
    info.Clear();
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(info.block.fileVersionMS, 0u);
    EXPECT_EQ(std::string_view(info.ToString()), "");
}

#ifdef QUILLET_SHARED_LIBRARY_FILE
// The block the shared library carries, field by field: the version twice, a library with no
// subtype, no flags, no system and no date.
TEST(FileVersionInfoTest, TheSharedLibrarysBlockHoldsEveryField) {
    const FileVersionInfo info(QUILLET_SHARED_LIBRARY_FILE);
    ASSERT_TRUE(info.valid);
    const Quillet::Startup::FixedFileInfo& b = info.block;
    const Quillet::ULong versionMS = QUILLET_VERSION_MAJOR << 16 | QUILLET_VERSION_MINOR;
    const Quillet::ULong versionLS =
        (QUILLET_VERSION_PATCH + 0) << 16 | (QUILLET_VERSION_TWEAK + 0);
    const Quillet::ULong expected[13] = {Quillet::Startup::kFixedFileInfoSignature,
                                         0x00010000,
                                         versionMS,
                                         versionLS,
                                         versionMS,
                                         versionLS,
                                         0x3F,
                                         0,
                                         0,
                                         2,
                                         0,
                                         0,
                                         0};
    const Quillet::ULong actual[13] = {
        b.signature,        b.structVersion, b.fileVersionMS, b.fileVersionLS, b.productVersionMS,
        b.productVersionLS, b.fileFlagsMask, b.fileFlags,     b.fileOS,        b.fileType,
        b.fileSubtype,      b.fileDateMS,    b.fileDateLS};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(expected[i], actual[i]) << "field " << i;
}
#endif

TEST(FileVersionInfoTest, AFileWithoutABlockGivesAClearRecord) {
    const fs::path directory = MakeFreshDirectory();
    const fs::path text = directory / "plain.txt";
    WriteFile(text, std::string(4096, '\x7f'));
    for (const fs::path& path : {text, directory / "missing.so"}) {
        FileVersionInfo info;
        // The record is made to look loaded beforehand, so the test fails if Load returns false
        // without clearing what an earlier load left.
        info.valid = true;
        info.block.signature = Quillet::Startup::kFixedFileInfoSignature;
        EXPECT_FALSE(info.Load(path.string().c_str()));
        EXPECT_FALSE(info.valid);
        EXPECT_EQ(info.block.signature, 0u);
    }
    // A null path gives an invalid record from the constructor and false from Load, not a crash.
    EXPECT_FALSE(FileVersionInfo(nullptr).valid);
    EXPECT_FALSE(FileVersionInfo(nullptr).Load(nullptr));
    fs::remove_all(directory);
}

// Runs the attach step for a made-up executable in a fresh directory; afterwards the process
// is attached again as the loader left it.
class AttachTest : public ::testing::Test {
  protected:
    // The loader has already attached the process, so that state is ended first. The working
    // directory is remembered because some tests change it.
    void SetUp() override {
        Quillet::Startup::Detach();
        directory = MakeFreshDirectory();
        executable = (directory / "Host").string();
        workingDirectory = fs::current_path();
    }
    // The order matters: Detach ends the logging into the directory, and the working directory is
    // moved out of it, before it is removed. Windows refuses to delete a directory that is in use.
    // Attach without an argument comes last and restores the state for the tests that follow.
    void TearDown() override {
        Quillet::Startup::Detach();
        fs::current_path(workingDirectory);
        fs::remove_all(directory);
        Quillet::Startup::Attach();
    }

    // Puts the file beside the made-up executable, which is where Attach looks for it.
    void WriteConfiguration(const std::string& text) const {
        WriteFile(directory / "Quillet.ini", text);
    }
    // The name that Attach gives the log of this process. The base name is a parameter for
    // executables called something other than "Host".
    fs::path LogFile(const std::string& baseName = "Host") const {
        return directory / ("Quillet." + baseName + ".PID-" +
                            std::to_string(Quillet::os::ProcessId()) + ".log");
    }
    // Counts by the beginning of the name, so that a log under an unexpected name is found too.
    // Quillet.ini begins the same way and is taken off again: with it and one log the count is 2 -
    // 1 = 1.
    int LogFileCount() const {
        int count = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
            if (entry.path().filename().string().starts_with("Quillet.")) ++count;
        }
        return count - (fs::exists(directory / "Quillet.ini") ? 1 : 0);
    }

    fs::path directory;
    // Just a path; the fixture creates no file there.
    std::string executable;
    fs::path workingDirectory;
};

TEST_F(AttachTest, OnlyEnableLogLogSwitchedOnCreatesALog) {
    struct Case {
        const char* configuration;  // null: no file at all
        bool on;
    };
    const Case cases[] = {
        {nullptr, false},
        {"[Other]\nEnableLogLog=1\n", false},
        {"[Quillet]\nOther=1\n", false},
        {"[Quillet]\nEnableLogLog=0\n", false},
        {"[Quillet]\nEnableLogLog=1\n", true},
    };
    for (const Case& c : cases) {
        // The cases share one directory, so the configuration of the case before must go first.
        // Removing a file that does not exist is no error here.
        fs::remove(directory / "Quillet.ini");
        if (c.configuration != nullptr) WriteConfiguration(c.configuration);
        Quillet::Startup::Attach(executable);
        const std::string label = c.configuration ? c.configuration : "no configuration";
        EXPECT_EQ(std::string_view(gModulePath), executable) << label;
        // Joining an empty name adds the trailing separator that gModuleDirectory carries.
        EXPECT_EQ(std::string_view(gModuleDirectory), (directory / "").string()) << label;
        // IsLogOn tells what the configuration asks for, IsEnable whether the log can be written.
        // They agree here because the log can be created.
        EXPECT_EQ(Quillet::Utility::IsLogOn(), c.on) << label;
        EXPECT_EQ(LogLog::IsEnable(), c.on) << label;
        Quillet::Startup::Detach();
        EXPECT_EQ(LogFileCount(), c.on ? 1 : 0) << label;
        fs::remove(LogFile());
    }
}

TEST_F(AttachTest, TheLogOpensWithItsIdentificationLines) {
    WriteConfiguration("[Quillet]\nEnableLogLog=1\n");
    // A working directory apart from the executable's shows that the log is put beside the
    // executable while the line in it names the working directory.
    fs::create_directories(directory / "work");
    fs::current_path(directory / "work");
    Quillet::Startup::Attach(executable);
    LogLog::Write(Quillet::ERROR, "a line of the host");
    Quillet::Startup::Detach();

    const std::string content = ReadFile(LogFile());
    ASSERT_TRUE(content.starts_with(kOpeningBanner) && content.ends_with(kClosingBanner))
        << content;
    // Takes both banners off and leaves the lines between them. The assertion above has made sure
    // that they are there, so the lengths can be subtracted.
    const std::vector<std::string> lines = SplitLines(content.substr(
        kOpeningBanner.size(), content.size() - kOpeningBanner.size() - kClosingBanner.size()));

    // The test executable carries no version block, so the version line stays out.
    ASSERT_EQ(lines.size(), 6u) << content;
    EXPECT_TRUE(
        std::regex_match(lines[0], std::regex(kBlankPrefix + kBuildText + R"(      \(64-bit\))")))
        << lines[0];
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(std::regex_match(lines[2].substr(0, 34), std::regex(kBlankPrefix))) << lines[2];
    EXPECT_EQ(lines[2].substr(34), "CurrentDirectory : [" + Quillet::os::CurrentDirectory() + "]");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    // An error line begins with its letter, while the identification lines have a space in that
    // place.
    EXPECT_TRUE(lines[5].starts_with("E ") && lines[5].ends_with(" - a line of the host"));
}

// A library loaded again in the same process opens the same name: the file that the earlier
// load wrote keeps its lines, while a file left by an earlier process of the same id (written
// before this process started) is truncated.
TEST_F(AttachTest, ALoadAfterAnEarlierOneInTheSameProcessKeepsItsLines) {
    WriteConfiguration("[Quillet]\nEnableLogLog=1\n");
    WriteFile(LogFile(), "a line of an earlier process\r\n");
    // Moves the time of the file back an hour, so that it counts as written before this process
    // started. Without this it would look like the work of an earlier load and be kept.
    fs::last_write_time(LogFile(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    for (const char* text : {"first load", "second load"}) {
        Quillet::Startup::Attach(executable);
        LogLog::Write(Quillet::ERROR, "{$}", text);
        Quillet::Startup::Detach();
    }
    const std::string content = ReadFile(LogFile());
    EXPECT_EQ(content.find("earlier process"), std::string::npos) << content;
    const std::size_t first = content.find(" - first load\r\n");
    // The end of the first load must be followed directly by the start of the second, so the two
    // banners are searched for as one text.
    const std::size_t between = content.find(kClosingBanner + kOpeningBanner);
    const std::size_t second = content.find(" - second load\r\n");
    EXPECT_TRUE(content.starts_with(kOpeningBanner) && content.ends_with(kClosingBanner))
        << content;
    // A failed search gives npos, the largest value, so the two comparisons already fail if first
    // or between is missing. Only second needs a check of its own.
    EXPECT_TRUE(first < between && between < second && second != std::string::npos) << content;
}

TEST_F(AttachTest, AnExecutableWithoutADirectoryReadsNoConfiguration) {
    // A relative "Quillet.ini" would be read from the current directory: here, one that says on.
    WriteConfiguration("[Quillet]\nEnableLogLog=1\n");
    fs::current_path(directory);
    // Neither path has a separator, so the module directory is empty and there is no place to look
    // for the configuration.
    for (const char* path : {"Host", ""}) {
        Quillet::Startup::Attach(path);
        EXPECT_EQ(std::string_view(gModulePath), path);
        EXPECT_EQ(std::string_view(gModuleDirectory), "");
        EXPECT_FALSE(Quillet::Utility::IsLogOn()) << path;
        EXPECT_FALSE(LogLog::IsEnable()) << path;
        Quillet::Startup::Detach();
    }
    EXPECT_EQ(LogFileCount(), 0);
}

// The path passes 400 characters. The directories are not created, as the test needs the path just
// as text, and with no configuration there no log is opened.
TEST_F(AttachTest, ALongExecutablePathIsKeptWhole) {
    const fs::path deep = directory / std::string(200, 'd') / std::string(200, 'e');
    const std::string path = (deep / "Host").string();
    Quillet::Startup::Attach(path);
    EXPECT_EQ(std::string_view(gModulePath), path);
    EXPECT_EQ(std::string_view(gModuleDirectory), (deep / "").string());
}

TEST_F(AttachTest, ALogThatCannotBeCreatedLeavesTheSwitchOn) {
    // The log file's name gets longer than a file name may be.
    WriteConfiguration("[Quillet]\nEnableLogLog=1\n");
    // The base name of 250 is below the cut at 255 and stays whole. "Quillet." and ".PID-" with
    // the id and ".log" add at least 18 characters, which passes the limit of 255 that common file
    // systems set for a name.
    Quillet::Startup::Attach((directory / std::string(250, 'h')).string());
    // The switch keeps what the configuration says even though no log is open, so IsLogOn alone
    // does not tell that lines are written.
    EXPECT_TRUE(Quillet::Utility::IsLogOn());
    EXPECT_FALSE(LogLog::IsEnable());
    Quillet::Startup::Detach();
    EXPECT_EQ(LogFileCount(), 0);
}

TEST_F(AttachTest, ACurrentDirectoryThatCannotBeReadGivesEmptyBrackets) {
    WriteConfiguration("[Quillet]\nEnableLogLog=1\n");
    const fs::path gone = directory / "gone";
    fs::create_directories(gone);
    fs::current_path(gone);
    std::error_code ignored;
    // Some systems refuse to remove the working directory. The overload with an error code does
    // not throw then, and the check below skips the test if the directory can still be read.
    fs::remove(gone, ignored);
    if (!Quillet::os::CurrentDirectory().empty()) {
        GTEST_SKIP() << "the current directory stays readable after removal here";
    }
    Quillet::Startup::Attach(executable);
    Quillet::Startup::Detach();
    // The line is written even without a directory to name, and the log beside the executable is
    // opened as usual.
    EXPECT_NE(ReadFile(LogFile()).find(" - CurrentDirectory : []\r\n"), std::string::npos);
}

}  // namespace
