#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quillet/export.h"
#include "quillet/string.h"

namespace Quillet {

// The hash under which context maps store a value. FNV-1a 64, except that each byte enters
// as a signed 8-bit value widened to 64 bits: keys written by the framework's other modules
// hash this way, so a byte from 0x80 up sets the 56 upper bits as well.
constexpr std::uint64_t KeyHash(std::string_view key) noexcept {
    namespace text = Brontal::Utility::String;
    std::uint64_t hash = text::kFnvOffsetBasis;
    for (char c : key) {
        const auto widened = static_cast<std::int64_t>(static_cast<signed char>(c));
        hash = text::detail::Fnv1a64Step(hash, static_cast<std::uint64_t>(widened));
    }
    return hash;
}

struct QUILLET_API ThreadContext {
    // The two scratch buffers are the thread-context service's, which the framework's modules
    // share with this library: a host may hold text in them between calls (LogLog::Write
    // formats a template or argument that lies in TLSInternal elsewhere).
    // The calling thread's scratch buffer for diagnostic line prefixes; never null.
    struct QUILLET_API TLSLayout {
        static char* Get() noexcept;
        static int Size() noexcept;
    };
    // The calling thread's scratch buffer for diagnostic message texts; never null.
    struct QUILLET_API TLSInternal {
        static char* Get() noexcept;
        static int Size() noexcept;
    };
    // The calling thread's mapped diagnostic context (MDC).
    struct QUILLET_API Map {
        static std::string Get(std::uint64_t keyHash);
        static void Set(std::string_view key, std::string_view value);
        static void Remove(std::string_view key);
        static void Clear();
    };
    // The calling thread's nested diagnostic context (NDC).
    struct QUILLET_API Stack {
        static std::string Peek();
        static void Push(std::string_view entry);
        static void Pop();
        static void Clear();
    };
};

struct QUILLET_API GlobalContext {
    // The process-wide context map; safe to use from any number of threads.
    struct QUILLET_API Map {
        static std::string Get(std::uint64_t keyHash);
        static void Set(std::string_view key, std::string_view value);
        static void Remove(std::string_view key);
        static void Clear();
    };
};

}  // namespace Quillet
