#pragma once

#include <string>

namespace quillet_test {

// The lines that open and close a process's stretch of the diagnostic log, as the log holds
// them.
inline const std::string kOpeningBanner =
    "\r\n* * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * * *\r\n\r\n\r\n";
inline const std::string kClosingBanner =
    "\r\n- - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -\r\n\r\n\r\n";

}  // namespace quillet_test
