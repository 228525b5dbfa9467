#pragma once

// Marks a small thread-local variable that a hot path reads on every call: with the
// initial-exec model such a read is one load, where the general model calls into the loader.
// The loader keeps a little static thread-local room for libraries opened after start-up;
// only a few bytes (a pointer to the thread's larger record) are meant to take it.
#if defined(__GNUC__) && defined(__ELF__)
#define QUILLET_FAST_THREAD_LOCAL [[gnu::tls_model("initial-exec")]]
#else
#define QUILLET_FAST_THREAD_LOCAL
#endif
