#pragma once

namespace Quillet::Startup {

// Closes the log at the process's end on a system that ended every other thread first
// (Windows, before the process's detach step): it waits for no writer, and writes the closing
// banner past any that was inside a write, without the locks such a writer may have held.
void CloseLogAfterOtherThreadsEnded();

}  // namespace Quillet::Startup
