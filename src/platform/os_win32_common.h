#pragma once

// The Windows header as every os_*_win32.cpp file includes it: without the rarely used parts,
// and without the min and max macros that would break std::min and std::numeric_limits (the
// MinGW C++ runtime may have asked for that already).

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
