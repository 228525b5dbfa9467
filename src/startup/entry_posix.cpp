// Load and unload hooks of the POSIX shared library, and the version block it carries.

#include <cstdlib>

#include "platform/os.h"
#include "quillet/types.h"
#include "quillet/version.h"
#include "startup/file_version_info.h"
#include "startup/module.h"

namespace Quillet::Startup {

namespace {

constexpr ULong kVersionMS = (ULong{QUILLET_VERSION_MAJOR} << 16) | ULong{QUILLET_VERSION_MINOR};
constexpr ULong kVersionLS =
    (ULong{QUILLET_VERSION_PATCH + 0} << 16) | ULong{QUILLET_VERSION_TWEAK + 0};
constexpr ULong kFileTypeLibrary = 2;
constexpr ULong kFileFlagsMask = 0x3F;

// The library's version, laid out as the fixed block of a version resource, in a section of
// its own that os::ReadFixedVersion finds in the file.
[[gnu::used, gnu::section(".quillet_version")]] constexpr FixedFileInfo kFixedVersion = {
    kFixedFileInfoSignature,
    0x00010000,
    kVersionMS,
    kVersionLS,
    kVersionMS,
    kVersionLS,
    kFileFlagsMask,
    0,
    0,
    kFileTypeLibrary,
    0,
    0,
    0};

// The detach step, at the image's unload or at the process's exit or quick exit. Nothing may
// unwind into the loader or the C library.
void RunDetachStep() noexcept {
    try {
        Detach();
    } catch (...) {
    }
}

// quick_exit runs no destructors, only the handlers registered for it. One per image: the C
// library removes an image's handlers when it unmaps the image, and the next load registers
// its own.
extern "C" void DetachAtQuickExit() {
    RunDetachStep();
}

// Construction runs the attach step when the loader runs the library's initialisers; the
// destructor, registered once attach is done, runs the detach step at unload or exit, before
// the destructors registered earlier (the process-wide strings' among them).
struct LoaderNotifications {
    LoaderNotifications() noexcept {
        // The loader is never told of a failure.
        try {
            Attach();
        } catch (...) {
        }
        std::at_quick_exit(DetachAtQuickExit);
    }
    ~LoaderNotifications() {
        RunDetachStep();
        os::ReleaseThreadExits();
    }
};

const LoaderNotifications gLoaderNotifications;

}  // namespace

}  // namespace Quillet::Startup

// A static library's objects are linked only when referenced: consumers of the static build
// name this symbol as undefined, so the hooks above come along and attach still runs.
extern "C" const int quillet_loader_hooks = 1;
