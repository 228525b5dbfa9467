#pragma once

#include <cstring>
#include <string_view>

// What every function of the C interface shares: its texts in, its bounded writes out, and the
// catch that keeps a C++ exception from crossing into a caller that cannot handle one.
namespace Quillet::CApi {

// A null text reads as the empty one.
inline std::string_view Text(const char* text) noexcept {
    return text == nullptr ? std::string_view() : std::string_view(text);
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
