// Windows has no deferred cancellation of a thread: nothing to hold off.

#include "platform/os.h"

namespace Quillet::os {

CancellationHeld::CancellationHeld() noexcept : m_previous(0) {}

CancellationHeld::~CancellationHeld() = default;

}  // namespace Quillet::os
