#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "quillet/buffer_formatter.h"

// What every function of the C interface shares: its texts in, its bounded writes out, and the
// catch that keeps a C++ exception from crossing into a caller that cannot handle one.
namespace Quillet::CApi {

// A null text reads as the empty one; the library counts characters in int, so a text beyond
// INT_MAX characters reads as its first INT_MAX.
inline std::string_view Text(const char* text) noexcept {
    if (text == nullptr) return {};
    return {text, static_cast<std::size_t>(detail::ClampLength(std::strlen(text)))};
}

inline bool HasRoom(const void* out, int outSize) noexcept {
    return out != nullptr && outSize > 0;
}

// Writes as much of the text as fits before the NUL; returns the characters written.
inline int CopyOut(std::string_view text, char* out, int outSize) noexcept {
    if (!HasRoom(out, outSize)) return 0;
    const std::size_t room = static_cast<std::size_t>(outSize) - 1;
    const std::size_t count = text.size() < room ? text.size() : room;
    if (count > 0) std::memcpy(out, text.data(), count);  // an empty view may hold no pointer
    out[count] = '\0';
    return static_cast<int>(count);
}

// Addresses compared as numbers: a caller's texts and buffer need not lie in one array.
inline std::uintptr_t Address(const void* p) noexcept {
    return reinterpret_cast<std::uintptr_t>(p);
}

// Whether a text, its NUL included, shares a byte with `bytes` bytes at `out`. Only a text that
// starts below the buffer is searched for its NUL, and only up to the buffer.
inline bool ReachesInto(const char* text, const void* out, std::size_t bytes) noexcept {
    if (text == nullptr) return false;
    const std::uintptr_t begin = Address(out);
    const std::uintptr_t first = Address(text);
    if (first >= begin) return first - begin < bytes;
    return std::memchr(text, '\0', begin - first) == nullptr;
}

// Room apart from the caller's buffer: on the stack while it is small, as a host that reuses
// one line buffer for its layout needs; beyond that from the heap, null when that fails.
template <class Unit>
class RoomApart {
  public:
    static constexpr std::size_t kStackBytes = 4096;

    explicit RoomApart(int units) {
        const std::size_t bytes = static_cast<std::size_t>(units) * sizeof(Unit);
        if (bytes <= kStackBytes) {
            m_units = m_stack;
        } else {
            m_heap.reset(new (std::nothrow) Unit[static_cast<std::size_t>(units)]);
            m_units = m_heap.get();
        }
    }
    Unit* Get() const noexcept { return m_units; }

  private:
    Unit m_stack[kStackBytes / sizeof(Unit)];
    std::unique_ptr<Unit[]> m_heap;
    Unit* m_units;
};

// Writes apart and copies the text and its NUL over, as a direct write touches no more. Out of
// line, so that the common path keeps its stack frame small.
template <class Unit, class Write>
[[gnu::noinline]] int WriteThroughRoomApart(Unit* out, int outSize, Write& write) {
    const RoomApart<Unit> apart(outSize);
    if (apart.Get() == nullptr) {
        out[0] = Unit();
        return 0;
    }
    const int count = write(apart.Get());
    std::memcpy(out, apart.Get(), (static_cast<std::size_t>(count) + 1) * sizeof(Unit));
    return count;
}

// Runs `write(target)` for a room of `outSize` units and leaves its text in `out`. When one of
// the input texts reaches into `out`, writing there would change what is still to be read: the
// text is then written apart, so that an output over its own input gives what separate
// buffers give.
template <class Unit, class Write, class... Texts>
int WriteApart(Unit* out, int outSize, Write&& write, const Texts*... inputs) {
    const std::size_t bytes = static_cast<std::size_t>(outSize) * sizeof(Unit);
    if (!(ReachesInto(inputs, out, bytes) || ...)) [[likely]]
        return write(out);
    return WriteThroughRoomApart(out, outSize, write);
}

// Runs `work`; whatever it throws gives `neutral` instead.
template <class Result, class Work>
Result Guarded(Result neutral, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        return neutral;
    }
}

template <class Work>
void Guarded(Work&& work) noexcept {
    try {
        work();
    } catch (...) {
    }
}

// For a function that writes text: a failure leaves the empty text and returns 0.
template <class Char, class Work>
int GuardedWrite(Char* out, int outSize, Work&& work) noexcept {
    if (!HasRoom(out, outSize)) return 0;
    try {
        return work();
    } catch (...) {
        out[0] = Char();
        return 0;
    }
}

}  // namespace Quillet::CApi
