#include <cerrno>

#include "last_error.h"

namespace quillet_tool {

void ClearLastError() noexcept {
    errno = 0;
}

}  // namespace quillet_tool
