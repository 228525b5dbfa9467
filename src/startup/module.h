#pragma once

#include <string_view>

#include "quillet/string.h"

namespace Quillet {

// The host executable's full path and its directory (ending in the separator). Set once by
// the attach step, only read afterwards.
extern Brontal::Utility::String::DString gModulePath;
extern Brontal::Utility::String::DString gModuleDirectory;

// What the configuration asked for: whether the diagnostic log is switched on.
extern bool gEnableLogLog;

namespace Startup {
// How the library leaves the process: unloaded, or with the process's end after the system
// has ended every other thread (as Windows does before the detach step).
enum class Departure { Unload, ProcessEndOtherThreadsEnded };

// The steps the loader's process attach and detach notifications run.
void Attach();
void Detach(Departure departure = Departure::Unload);

// The attach step for an executable at `executablePath`, which may be empty or lack a
// directory: the configuration is then not read and the log stays off.
void Attach(std::string_view executablePath);
}  // namespace Startup

}  // namespace Quillet
