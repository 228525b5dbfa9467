#pragma once

// The library's C interface as a host that loads the library at run time finds it.

#include <quillet/quillet.h>

#include "host_driver/driver.h"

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

}  // namespace quillet_host_driver
