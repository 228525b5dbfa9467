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

// Counts the writers inside the log's write, so that closing can wait for them, and turns away
// those that come once the log is shut. The count and the shut mark share one word: a writer's
// entry and the closer's shut are ordered against each other, so either the writer sees the
// mark or the closer sees the writer. Shut at first, until the log opens.
class WriterCount {
  public:
    bool TryEnter() noexcept {
        if ((m_state.fetch_add(kWriter, std::memory_order_acquire) & kShut) == 0) return true;
        Leave();
        return false;
    }
    void Leave() noexcept { m_state.fetch_sub(kWriter, std::memory_order_release); }

    void Open() noexcept { m_state.fetch_and(~kShut, std::memory_order_release); }

    // In the child of a fork: the writers that the count holds were other threads of the
    // parent, which the child does not have.
    void ForgetWritersAfterFork() noexcept { m_state.fetch_and(kShut, std::memory_order_relaxed); }

    // Shuts the log to new writers and waits for those inside to leave: some 100 ms at most,
    // after which a writer stalled in the system is given up on. Returns false then.
    bool ShutAndWait() noexcept {
        m_state.fetch_or(kShut, std::memory_order_acq_rel);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        for (int round = 0; m_state.load(std::memory_order_acquire) >= kWriter; ++round) {
            if (round < kSpinRounds) continue;
            // Measured, not counted: a short sleep lasts very differently on each system.
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (round < kSpinRounds + kYieldRounds) {
                std::this_thread::yield();
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
        }
        return true;
    }

  private:
    static constexpr unsigned kShut = 1;
    static constexpr unsigned kWriter = 2;
    static constexpr int kSpinRounds = 1024;
    static constexpr int kYieldRounds = 64;

    std::atomic<unsigned> m_state{kShut};
};

}  // namespace Quillet::Startup
