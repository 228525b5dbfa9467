// The DLL entry point: the loader's process attach and detach run the start-up steps.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/os.h"
#include "startup/module.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // Nothing may unwind into the loader, and the loader is never told of a failure.
    try {
        if (reason == DLL_PROCESS_ATTACH) {
            Quillet::Startup::Attach();
        } else if (reason == DLL_PROCESS_DETACH) {
            // A reserved pointer marks the process's end: the system has ended the other
            // threads already, whatever they were doing in the library.
            Quillet::Startup::Detach(reserved != nullptr
                                         ? Quillet::Startup::Departure::ProcessEndOtherThreadsEnded
                                         : Quillet::Startup::Departure::Unload);
        }
    } catch (...) {
    }
    // At FreeLibrary the threads still alive outlive the DLL. At process exit (reserved set)
    // the system has ended them already, perhaps halfway through a change of their state.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) Quillet::os::ReleaseThreadExits();
    return TRUE;
}
