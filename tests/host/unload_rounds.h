#pragma once

// The rounds of a host that loads the library, has its threads write their context through
// the C interface, unloads the library while they are still alive, and only then lets them
// end: whatever the library left registered for their exit would call into unloaded code.
// `Library` opens the library on construction and has `Symbol(name)` and `Close()`.

#include <quillet/quillet.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

namespace quillet_host_test {

inline constexpr int kUnloadRounds = 20;
inline constexpr int kWorkersPerRound = 3;

// The workers report once they have written; the host lets them end once it has unloaded.
class RoundGate {
  public:
    void ReportWritten() {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_written;
        m_changed.notify_all();
    }
    void AwaitWritten(int count) {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_written == count; });
    }
    void ReportUnloaded() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_unloaded = true;
        m_changed.notify_all();
    }
    void AwaitUnloaded() {
        std::unique_lock<std::mutex> hold(m_lock);
        m_changed.wait(hold, [&] { return m_unloaded; });
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_written = 0;
    bool m_unloaded = false;
};

using MdcSet = decltype(&quillet_mdc_set);
using NdcPush = decltype(&quillet_ndc_push);

// One round; false when the library or one of its functions could not be found.
template <class Library>
bool RunUnloadRound(const char* path) {
    Library library(path);
    const auto mdcSet = reinterpret_cast<MdcSet>(library.Symbol("quillet_mdc_set"));
    const auto ndcPush = reinterpret_cast<NdcPush>(library.Symbol("quillet_ndc_push"));
    if (mdcSet == nullptr || ndcPush == nullptr) {
        library.Close();
        return false;
    }
    RoundGate gate;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkersPerRound; ++w) {
        workers.emplace_back([&] {
            mdcSet("user", "a value longer than any string keeps in place");
            ndcPush("a worker's diagnostic entry, long enough to be allocated");
            gate.ReportWritten();
            gate.AwaitUnloaded();
        });
    }
    // The unloading thread has a context of its own as well.
    mdcSet("user", "the host's own value, long enough to be allocated");
    ndcPush("host");
    gate.AwaitWritten(kWorkersPerRound);
    library.Close();
    gate.ReportUnloaded();
    for (std::thread& worker : workers)
        worker.join();
    return true;
}

template <class Library>
bool RunUnloadRounds(const char* path) {
    for (int round = 1; round <= kUnloadRounds; ++round) {
        if (!RunUnloadRound<Library>(path)) {
            std::fprintf(stderr, "round %d: the library or its functions were not found\n", round);
            return false;
        }
    }
    return true;
}

}  // namespace quillet_host_test
