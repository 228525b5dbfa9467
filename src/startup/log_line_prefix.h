#pragma once

#include <ctime>

#include "quillet/types.h"

namespace Quillet::Startup {

// Writes the prefix of one diagnostic line ("W 20240123 09:07:31.042 [01A2C] - ") into `out`,
// bounded by `size` and NUL-terminated; returns the characters written.
int WriteLinePrefix(char* out, int size, char letter, const std::tm& local,
                    unsigned short milliseconds, ULong threadId);

}  // namespace Quillet::Startup
