/*
 * Builds the identification text at compile time, so a call only returns a static pointer.
 */
#include "startup/build_info.h"

namespace Quillet::Startup {

namespace {
constexpr BuildIdentificationText kBuildIdentification =
    MakeBuildIdentification(__DATE__, __TIME__);
}

const char* BuildIdentification() noexcept {
    return kBuildIdentification.characters;
}

}  // namespace Quillet::Startup
