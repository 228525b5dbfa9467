// Deferred cancellation held off around the library's own system calls on POSIX.

#include <pthread.h>

#include "platform/os.h"

namespace Quillet::os {

CancellationHeld::CancellationHeld() noexcept : m_previous(PTHREAD_CANCEL_ENABLE) {
    ::pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &m_previous);
}

CancellationHeld::~CancellationHeld() {
    ::pthread_setcancelstate(m_previous, nullptr);
}

}  // namespace Quillet::os
