#include "startup/module.h"

#include <cstddef>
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

bool ReadEnableLogLog(const DString& directory) {
    const DString path = directory + "Quillet.ini";
    std::string text;
    os::ReadSmallRegularFile(path.GetString(), kMaxConfigurationSize, text);
    const Brontal::Utility::BSTTree configuration = Brontal::Utility::BSTINI::LoadText(text);
    return configuration.Into("Quillet").TryGet("EnableLogLog", false);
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
    gEnableLogLog = !directory.empty() && ReadEnableLogLog(gModuleDirectory);
    if (!gEnableLogLog) return;

    const DString logFileName =
        LogFileName(directory, ExecutableBaseName(executablePath), os::ProcessId());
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
