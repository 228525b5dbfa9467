#pragma once

// QUILLET_API marks the names the library exports. QUILLET_BUILD is defined while the
// library's own sources (and the tests that link them directly) are compiled.
#if defined(_WIN32)
#if defined(QUILLET_STATIC)
#define QUILLET_API
#elif defined(QUILLET_BUILD)
#define QUILLET_API __declspec(dllexport)
#else
#define QUILLET_API __declspec(dllimport)
#endif
#else
#define QUILLET_API __attribute__((visibility("default")))
#endif
