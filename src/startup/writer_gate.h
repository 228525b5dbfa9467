#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace Quillet::Startup {

// Waits in growing steps: spins for about as long as a few writes take, then yields, then
// sleeps in short steps, until a bound has passed. The bound is measured, not counted, since
// a short sleep lasts very differently on each system (under Wine it may return at once);
// the clock is read only once the spinning is over, so a short wait never reads it.
class Backoff {
  public:
    explicit Backoff(std::chrono::milliseconds bound) noexcept : m_bound(bound) {}

    // One step of waiting; false once the bound has passed.
    bool Wait() noexcept {
        if (m_round < kSpinRounds) {
            ++m_round;
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (m_round == kSpinRounds) {
            m_deadline = now + m_bound;
        } else if (now > m_deadline) {
            return false;
        }
        if (m_round < kSpinRounds + kYieldRounds) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ++m_round;
        return true;
    }

    // The bound counts again from the next step that reads the clock.
    void Restart() noexcept {
        if (m_round > kSpinRounds) m_round = kSpinRounds;
    }

  private:
    static constexpr int kSpinRounds = 4096;
    static constexpr int kYieldRounds = 64;

    std::chrono::milliseconds m_bound;
    std::chrono::steady_clock::time_point m_deadline{};
    int m_round = 0;
};

// Lets one thread at a time into the system's write. A line stays whole without it (it is
// one write); the gate only keeps writers from queueing inside the kernel, where a waiter
// costs far more than here. A waiter whose gate has let no one through for some 10 ms stops
// waiting and goes through as if it held the gate: a writer stalled in the system, cancelled,
// or left behind in the parent of a fork then costs the others that wait once instead of
// stopping the log. While others get through, a waiter keeps waiting: the gate is not fair,
// and a waiter that lost many turns in a row must not take that for a stalled writer.
class WriterGate {
  public:
    // `stallBound`: how long a gate that lets no one through is waited for.
    constexpr explicit WriterGate(
        std::chrono::milliseconds stallBound = std::chrono::milliseconds(10)) noexcept
        : m_stallBound(stallBound) {}

    void Enter() noexcept {
        if (!m_busy.exchange(true, std::memory_order_acquire)) return NoteEntry();
        WaitForTurn();
    }
    void Leave() noexcept { m_busy.store(false, std::memory_order_release); }

  private:
    void WaitForTurn() noexcept {
        Backoff backoff(m_stallBound);
        std::uint32_t seen = m_entries.load(std::memory_order_relaxed);
        do {
            while (m_busy.load(std::memory_order_relaxed)) {
                const std::uint32_t entries = m_entries.load(std::memory_order_relaxed);
                if (entries != seen) {
                    seen = entries;
                    backoff.Restart();
                }
                if (!backoff.Wait()) return;
            }
        } while (m_busy.exchange(true, std::memory_order_acquire));
        NoteEntry();
    }

    // Only the holder counts, so a plain store does: no second atomic operation per line.
    void NoteEntry() noexcept {
        m_entries.store(m_entries.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    }

    std::chrono::milliseconds m_stallBound;
    std::atomic<bool> m_busy{false};
    std::atomic<std::uint32_t> m_entries{0};  // entries so far, as a sign that the gate moves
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

    // Shuts the log to new writers and waits for those inside to leave, for about `bound`,
    // after which a writer stalled in the system is given up on. Returns false then.
    bool ShutAndWait(std::chrono::milliseconds bound) noexcept {
        m_state.fetch_or(kShut, std::memory_order_acq_rel);
        Backoff backoff(bound);
        while (m_state.load(std::memory_order_acquire) >= kWriter) {
            if (!backoff.Wait()) return false;
        }
        return true;
    }

  private:
    static constexpr unsigned kShut = 1;
    static constexpr unsigned kWriter = 2;

    std::atomic<unsigned> m_state{kShut};
};

}  // namespace Quillet::Startup
