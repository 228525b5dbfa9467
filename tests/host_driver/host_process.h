#pragma once

// The driver's dealings with the system: its own file, and a host process started, waited for
// within a time bound, and killed past it.

#include <filesystem>
#include <string>
#include <vector>

namespace quillet_host_driver {

std::filesystem::path OwnPath();

// Runs `program` with `arguments` in `directory`; returns its exit status (128 + the signal's
// number for a signal), or -1 when it was still running after `timeoutSeconds` and was killed.
int RunHost(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& directory, int timeoutSeconds, int& processId);

}  // namespace quillet_host_driver
