#pragma once

// How the library tells the compiler to inline, in one place.
//
// QUILLET_FORCE_INLINE: the engine's conversions and scans are inlined into the template walk
// and the pattern walk, whose cursor then stays in a register instead of being stored and
// reloaded around every call (B1 and B2 measure those walks). Forced only when optimising: a
// debug build keeps every function a function, small and steppable.
//
// QUILLET_OUT_OF_LINE: keeps a writer out of its caller, so that a dispatch whose cases end
// in a call of such a writer ends in a plain jump to it (B2's layout dispatch).
//
// QUILLET_AS_DECLARED: out of line, and called with the parameters as declared. GCC would
// otherwise drop the parameters that a writer ignores and pass the rest in other registers,
// so that the dispatch case that jumps to it would have to move them first.
#if defined(__GNUC__)
#define QUILLET_OUT_OF_LINE [[gnu::noinline]]
#if defined(__clang__)
#define QUILLET_AS_DECLARED [[gnu::noinline]]
#else
#define QUILLET_AS_DECLARED [[gnu::noipa]]
#endif
#if defined(__OPTIMIZE__)
#define QUILLET_FORCE_INLINE [[gnu::always_inline]] inline
#else
#define QUILLET_FORCE_INLINE inline
#endif
#else
#define QUILLET_OUT_OF_LINE
#define QUILLET_AS_DECLARED
#define QUILLET_FORCE_INLINE inline
#endif
