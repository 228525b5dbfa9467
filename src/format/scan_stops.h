#pragma once

#include "format/bounded_out.h"

namespace Quillet::detail {

// The characters that end a scan: the NUL and one more, such as the "{" that ends a literal
// run of a template or pattern, or the "}" that ends a token.
struct ScanStops {
    bool stops[256];
    constexpr explicit ScanStops(char wanted) : stops{} {
        stops[0] = true;
        stops[static_cast<unsigned char>(wanted)] = true;
    }
};
inline constexpr ScanStops kOpeningBraceStops{'{'};
inline constexpr ScanStops kClosingBraceStops{'}'};

// Two characters a step, one table look-up each: runs and tokens are short, the loop's own
// cost is most of a run's, and a library search would cost more than it saves.
QUILLET_FORCE_INLINE const char* FindStop(const char* p, const ScanStops& table) noexcept {
    for (;; p += 2) {
        if (table.stops[static_cast<unsigned char>(p[0])]) return p;
        if (table.stops[static_cast<unsigned char>(p[1])]) return p + 1;
    }
}

}  // namespace Quillet::detail
