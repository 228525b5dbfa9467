#include "startup/module.h"

#include <cstddef>
#include <optional>
#include <string>

#include "platform/os.h"
#include "quillet/config.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "services/thread_context_view.h"
#include "startup/build_info.h"
#include "startup/file_version_info.h"
#include "startup/log_close.h"
#include "startup/module_path.h"

namespace Quillet {

using Brontal::Utility::String::DString;

// Constant-initialised, so usable before any start-up code runs. The priority makes their
// destructors the first ones registered, so that they run after the detach step however the
// objects of the library are linked.
DString gModulePath __attribute__((init_priority(101)));
DString gModuleDirectory __attribute__((init_priority(101)));
bool gEnableLogLog = false;

namespace Startup {

namespace {

// Identification lines carry a level without a letter.
constexpr int kIdentificationLevel = INFO;

// The configuration is read before the host's own code runs, so only a regular file of at
// most this size is read: a FIFO or a device would block or never end and stop the host there.
constexpr std::size_t kMaxConfigurationSize = std::size_t{1} << 20;

// Whether the Quillet.ini in `directory` switches the log on; nothing when there is no file
// there that can be read.
std::optional<bool> ReadEnableLogLog(const DString& directory) {
    const DString path = directory + "Quillet.ini";
    std::string text;
    if (!os::ReadSmallRegularFile(path.GetString(), kMaxConfigurationSize, text)) {
        return std::nullopt;
    }
    const Brontal::Utility::BSTTree configuration = Brontal::Utility::BSTINI::LoadText(text);
    return configuration.Into("Quillet").TryGet("EnableLogLog", false);
}

// The folder of the configuration that counts: beside the executable, or, where no file is
// there, the user's own. Empty when neither has a file.
DString ConfigurationDirectory(bool& enableLogLog) {
    std::optional<bool> enable = ReadEnableLogLog(gModuleDirectory);
    if (enable) {
        enableLogLog = *enable;
        return gModuleDirectory;
    }
    const std::string user = os::UserConfigurationDirectory();
    if (user.empty()) return DString();
    const DString directory(user.data(), static_cast<int>(user.size()));
    enable = ReadEnableLogLog(directory);
    enableLogLog = enable.value_or(false);
    return enable ? directory : DString();
}

void WriteIdentificationLines() {
    const std::string libraryPath = os::LibraryPath();
    const FileVersionInfo version(libraryPath.empty() ? nullptr : libraryPath.c_str());
    const DString versionText = version.ToString();
    if (versionText.GetLength() > 0) {
        LogLog::NewLine();
        LogLog::Write(kIdentificationLevel, "Quillet.Utility, Version : {$}", versionText);
    }
    LogLog::Write(kIdentificationLevel, "{$}      (64-bit)", BuildIdentification());
    LogLog::NewLine();
    LogLog::Write(kIdentificationLevel, "CurrentDirectory : [{$}]", os::CurrentDirectory());
    LogLog::NewLine();
    LogLog::NewLine();
}

}  // namespace

void Attach() {
    Attach(os::ExecutablePath());
}

void Attach(std::string_view executablePath) {
    const char separator = os::PathSeparator();
    const std::string_view directory = DirectoryOf(executablePath, separator);
    gModulePath = DString(executablePath.data(), static_cast<int>(executablePath.size()));
    gModuleDirectory = DString(directory.data(), static_cast<int>(directory.size()));

    // Without a directory there is no place beside the executable: a relative "Quillet.ini"
    // would read whatever the current directory holds.
    gEnableLogLog = false;
    if (directory.empty()) return;
    // The log goes beside the file that switched it on.
    const DString logDirectory = ConfigurationDirectory(gEnableLogLog);
    if (!gEnableLogLog) return;

    const DString logFileName =
        LogFileName(logDirectory, ExecutableBaseName(executablePath), os::ProcessId());
    if (LogLog::Open(logFileName.GetString())) WriteIdentificationLines();
}

void Detach(Departure departure) {
    // At the process's end the memory goes with it, and a thread that the system ended may have
    // held the map's lock.
    if (departure == Departure::ProcessEndOtherThreadsEnded) {
        CloseLogAfterOtherThreadsEnded();
        return;
    }
    LogLog::Close();
    GlobalContextView::ReleaseValues();
}

}  // namespace Startup

}  // namespace Quillet
