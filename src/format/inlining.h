#pragma once

// How the library tells the compiler to inline, in one place.
//
// QUILLET_FORCE_INLINE: the engine's conversions and scans are inlined into the template walk
// and the pattern walk, whose cursor then stays in a register instead of being stored and
// reloaded around every call (B1 and B2 measure those walks). Forced only when optimising: a
// debug build keeps every function a function, small and steppable.
//
// QUILLET_OUT_OF_LINE: keeps a writer's general path out of its caller, whose fast path then
// needs no frame (B2's layout dispatch).
#if defined(__GNUC__)
#define QUILLET_OUT_OF_LINE [[gnu::noinline]]
#if defined(__OPTIMIZE__)
#define QUILLET_FORCE_INLINE [[gnu::always_inline]] inline
#else
#define QUILLET_FORCE_INLINE inline
#endif
#else
#define QUILLET_OUT_OF_LINE
#define QUILLET_FORCE_INLINE inline
#endif
