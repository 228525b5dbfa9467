#pragma once

// The library's C interface as a host that loads the library at run time finds it.

#include <quillet/quillet.h>

#include "host_driver/driver.h"

#include <atomic>
#include <thread>
#include <vector>

namespace quillet_host_driver {

// Levels with a letter in the log.
inline constexpr int kWarn = 70000;
inline constexpr int kError = 80000;

struct CInterface {
    decltype(&quillet_mdc_set) mdcSet = nullptr;
    decltype(&quillet_ndc_push) ndcPush = nullptr;
    decltype(&quillet_log_write) logWrite = nullptr;
    decltype(&quillet_log_is_enabled) logIsEnabled = nullptr;
    decltype(&quillet_layout_format) layoutFormat = nullptr;

    // False (with a message) when the library or one of the functions is missing.
    bool Find(const Library& library) {
        mdcSet = library.Get<decltype(mdcSet)>("quillet_mdc_set");
        ndcPush = library.Get<decltype(ndcPush)>("quillet_ndc_push");
        logWrite = library.Get<decltype(logWrite)>("quillet_log_write");
        logIsEnabled = library.Get<decltype(logIsEnabled)>("quillet_log_is_enabled");
        layoutFormat = library.Get<decltype(layoutFormat)>("quillet_layout_format");
        const bool found = mdcSet != nullptr && ndcPush != nullptr && logWrite != nullptr &&
                           logIsEnabled != nullptr && layoutFormat != nullptr;
        return found || Fail("the library or its C interface was not found");
    }

    // A context long enough to be allocated, as a worker of a host sets it.
    void SetContext() const {
        mdcSet("user", "a value longer than any string keeps in place");
        ndcPush("a worker's diagnostic entry, long enough to be allocated");
    }
};

// Workers that set their context, then wait until they are let go, and return. Construction
// returns once every one has its context.
class ContextWorkers {
  public:
    ContextWorkers(const CInterface& c, int count) {
        for (int w = 0; w < count; ++w) {
            m_workers.emplace_back([this, c] {
                c.SetContext();
                m_ready.fetch_add(1);
                while (!m_go.load())
                    std::this_thread::yield();
            });
        }
        while (m_ready.load() != count)
            std::this_thread::yield();
    }
    ~ContextWorkers() { Join(); }
    ContextWorkers(const ContextWorkers&) = delete;
    ContextWorkers& operator=(const ContextWorkers&) = delete;

    void LetGo() { m_go.store(true); }
    void Join() {
        LetGo();
        for (std::thread& worker : m_workers) {
            if (worker.joinable()) worker.join();
        }
    }

  private:
    std::atomic<int> m_ready{0};
    std::atomic<bool> m_go{false};
    std::vector<std::thread> m_workers;
};

}  // namespace quillet_host_driver
