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

}  // namespace quillet_test
