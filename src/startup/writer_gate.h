#pragma once

#include <atomic>
#include <chrono>
#include <thread>

namespace Quillet::Startup {

// Lets one thread at a time into the system's write. A line stays whole without it (it is
// one write); the gate only keeps writers from queueing inside the kernel, where a waiter
// costs far more than here. Waiters spin for about as long as a few writes take, then yield,
// then sleep in short steps. After some 10 ms a waiter stops waiting and goes through as if
// it held the gate: a writer stalled in the system, cancelled, or left behind in the parent
// of a fork then costs the others that wait once instead of stopping the log.
class WriterGate {
  public:
    void Enter() noexcept {
        for (int round = 0; m_busy.exchange(true, std::memory_order_acquire);) {
            while (m_busy.load(std::memory_order_relaxed)) {
                if (round == kGiveUpRound) return;
                Wait(round++);
            }
        }
    }
    void Leave() noexcept { m_busy.store(false, std::memory_order_release); }

  private:
    static constexpr int kSpinRounds = 4096;
    static constexpr int kYieldRounds = 64;
    static constexpr int kSleepRounds = 200;  // of 50 microseconds
    static constexpr int kGiveUpRound = kSpinRounds + kYieldRounds + kSleepRounds;

    static void Wait(int round) noexcept {
        if (round < kSpinRounds) return;
        if (round < kSpinRounds + kYieldRounds) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }

    std::atomic<bool> m_busy{false};
};

}  // namespace Quillet::Startup
