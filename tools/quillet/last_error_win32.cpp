#include <windows.h>

#include "last_error.h"

namespace quillet_tool {

void ClearLastError() noexcept {
    SetLastError(0);
}

}  // namespace quillet_tool
