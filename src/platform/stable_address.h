#pragma once

namespace Quillet::detail {

// A thread-local object's address as a plain value. In a shared library the address comes
// from a short call into the loader, and the compiler would rather make that call again after
// every call it makes than keep the address in a register; an address it cannot recompute
// it keeps.
template <class T>
inline T& StableAddress(T& object) noexcept {
    T* address = &object;
#if defined(__GNUC__)
    asm("" : "+r"(address));
#endif
    return *address;
}

}  // namespace Quillet::detail
