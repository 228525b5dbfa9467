#pragma once

#include <condition_variable>
#include <mutex>

namespace quillet_test {

// Keeps a thread alive at a point of the test's choosing: the thread says it is there and
// waits; the test waits until it is there, takes its step while the thread lives, and lets it
// go on.
class ThreadGate {
  public:
    // Called on the held thread; what it wrote before is seen by the thread that waited.
    void ArriveAndWait() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait(hold, [&] { return m_opened; });
    }

    void WaitForArrival() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_arrived; });
    }

    void Open() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_opened = true;
        }
        m_changed.notify_all();
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_opened = false;
};

}  // namespace quillet_test
