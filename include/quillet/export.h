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

// QUILLET_HOT_CALL marks the entry points that a caller reaches many times per log line (the
// layout handler, the expansion behind Convert, CompiledLayout::Format). GCC then calls them
// through the global offset table instead of a PLT stub, one jump less per call; a static
// link turns such a call into a direct one.
#if defined(__ELF__) && defined(__GNUC__) && !defined(__clang__)
#define QUILLET_HOT_CALL __attribute__((noplt))
#else
#define QUILLET_HOT_CALL
#endif
