#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>
#if defined(_WIN32)
#include <malloc.h>
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
thread_local long tAllocations = 0;
thread_local bool tFail = false;
thread_local long long tLiveBytes = 0;

// The block's size as the C library keeps it, slack included: what the block costs.
long long BlockSize(void* p) noexcept {
#if defined(_WIN32)
    return static_cast<long long>(_msize(p));
#elif defined(__GLIBC__)
    return static_cast<long long>(malloc_usable_size(p));
#else
    (void)p;
    return 0;
#endif
}

void* Counted(void* p) noexcept {
    if (p != nullptr) tLiveBytes += BlockSize(p);
    return p;
}

void Free(void* p) noexcept {
    if (p == nullptr) return;
    tLiveBytes -= BlockSize(p);
    std::free(p);
}
}  // namespace

void* operator new(std::size_t size) {
    ++tAllocations;
    if (tFail) throw std::bad_alloc();
    if (void* p = Counted(std::malloc(size ? size : 1))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++tAllocations;
    return tFail ? nullptr : Counted(std::malloc(size ? size : 1));
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}

namespace quillet_test {

AllocationCounter::AllocationCounter() : m_start(tAllocations), m_startBytes(tLiveBytes) {}
long AllocationCounter::Count() const {
    return tAllocations - m_start;
}
long long AllocationCounter::LiveBytes() const {
    return tLiveBytes - m_startBytes;
}

AllocationsFail::AllocationsFail() : m_before(tFail) { tFail = true; }
AllocationsFail::~AllocationsFail() { tFail = m_before; }

}  // namespace quillet_test
