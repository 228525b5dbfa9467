#pragma once

namespace quillet_test {

// Counts the global operator new calls made on the calling thread while it lives.
class AllocationCounter {
public:
    AllocationCounter();
    long Count() const;

private:
    long m_start;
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
