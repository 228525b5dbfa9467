#include "support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local long tAllocations = 0;
thread_local bool tFail = false;
}

void* operator new(std::size_t size) {
    ++tAllocations;
    if (tFail) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++tAllocations;
    return tFail ? nullptr : std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace quillet_test {

AllocationCounter::AllocationCounter() : m_start(tAllocations) {}
long AllocationCounter::Count() const { return tAllocations - m_start; }

AllocationsFail::AllocationsFail() : m_before(tFail) { tFail = true; }
AllocationsFail::~AllocationsFail() { tFail = m_before; }

}  // namespace quillet_test
