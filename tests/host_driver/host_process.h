#pragma once

// The driver's dealings with the system: its own file, and a host process started, waited for
// within a time bound, and killed past it.

#include <filesystem>
#include <string>
#include <vector>

namespace quillet_host_driver {

std::filesystem::path OwnPath();

// Sets an environment variable of the driver, which the hosts it starts inherit.
void SetEnvironment(const char* name, const std::string& value);

// Runs `program` with `arguments` in `directory`; returns its exit status (128 + the signal's
// number for a signal), or -1 when it was still running after `timeoutSeconds` and was killed.
int RunHost(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& directory, int timeoutSeconds, int& processId);

// How many mappings of the library at `path` the process holds (the segments of its image on
// POSIX, 1 for a loaded DLL on Windows).
int ImageMappings(const std::string& path);

// Whether the system keeps a library mapped past its unload while a thread that registered a
// cleanup with it lives (glibc does; Windows ends the library at once, running the cleanups of
// every thread on the unloading one).
extern const bool kImageKeptForLivingThreads;

}  // namespace quillet_host_driver
