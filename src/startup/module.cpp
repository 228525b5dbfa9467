#include "startup/module.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/os.h"
#include "quillet/config.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "startup/build_info.h"
#include "startup/file_version_info.h"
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

// The configuration is read before the host's own code runs: a file that blocks or never
// ends would stop the host there.
constexpr std::uintmax_t kMaxConfigurationSize = std::uintmax_t{1} << 20;

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// The text of the configuration file, when it is a regular file (a FIFO or a device is not
// read) of at most kMaxConfigurationSize bytes; empty otherwise.
std::string ReadConfigurationText(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error)) return {};
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxConfigurationSize) return {};
    std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(path.c_str(), "rb"));
    if (!stream) return {};
    // One byte more than measured shows a file that grew since: it is not read.
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    const std::size_t count = std::fread(text.data(), 1, text.size(), stream.get());
    if (count > size || std::ferror(stream.get())) return {};
    text.resize(count);
    return text;
}

bool ReadEnableLogLog(const DString& directory) {
    const DString path = directory + "Quillet.ini";
    const Brontal::Utility::BSTTree configuration = Brontal::Utility::BSTINI::LoadText(
        ReadConfigurationText(std::string(std::string_view(path))));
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
        LogFileName(directory, ExecutableBaseName(executablePath, separator), os::ProcessId());
    if (LogLog::Open(logFileName.GetString())) WriteIdentificationLines();
}

void Detach() {
    LogLog::Close();
}

}  // namespace Startup

}  // namespace Quillet
