#pragma once

namespace quillet_test {

// Counts the global operator new calls made on the calling thread while it lives, and the
// bytes that its blocks hold which it has not freed (0 where the C library cannot tell a
// block's size, and for what a library made with its own operator new allocates).
class AllocationCounter {
  public:
    AllocationCounter();
    long Count() const;
    long long LiveBytes() const;

  private:
    long m_start;
    long long m_startBytes;
};

// While it lives, every global operator new on the calling thread fails: the throwing forms
// throw std::bad_alloc, the nothrow forms return null.
class AllocationsFail {
public:
    AllocationsFail();
    ~AllocationsFail();
    AllocationsFail(const AllocationsFail&) = delete;
    AllocationsFail& operator=(const AllocationsFail&) = delete;

private:
    bool m_before;
};

}  // namespace quillet_test
