// Load and unload hooks of the POSIX shared library, and the version block it carries.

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

// Construction runs the attach step when the loader runs the library's initialisers; the
// destructor, registered once attach is done, runs the detach step at unload or exit, before
// the destructors registered earlier (the process-wide strings' among them).
struct LoaderNotifications {
    LoaderNotifications() noexcept {
        // Nothing may unwind into the loader, and the loader is never told of a failure.
        try {
            Attach();
        } catch (...) {
        }
    }
    ~LoaderNotifications() {
        try {
            Detach();
        } catch (...) {
        }
        os::ReleaseThreadExits();
    }
};

const LoaderNotifications gLoaderNotifications;

}  // namespace

}  // namespace Quillet::Startup

// A static library's objects are linked only when referenced: consumers of the static build
// name this symbol as undefined, so the hooks above come along and attach still runs.
extern "C" const int quillet_loader_hooks = 1;
