#pragma once

namespace quillet_tool {

// Sets the calling thread's last error (errno, GetLastError) to 0. One file per platform:
// last_error_posix.cpp, last_error_win32.cpp.
void ClearLastError() noexcept;

}  // namespace quillet_tool
