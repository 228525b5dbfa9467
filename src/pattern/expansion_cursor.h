#pragma once

#include <cstddef>

#include "format/bounded_out.h"
#include "quillet/buffer_formatter.h"

// Where an expansion's output meets a TokenHandler, the one place that speaks the handlers'
// convention: the handler is given the cursor and the room left with the NUL's byte, and its
// result is kept inside that room.
namespace Quillet::Tokens {

// The characters from `begin` to `end`, counted in int: a run or a token beyond INT_MAX
// characters counts INT_MAX, more than any room holds, instead of wrapping.
inline int CountWithin(const char* begin, const char* end) noexcept {
    return detail::ClampLength(static_cast<std::size_t>(end - begin));
}

// A handler's text for one token at the line's cursor; a result outside the room given counts
// as what the room holds (a negative one as nothing).
template <class Handler>
QUILLET_FORCE_INLINE void CallHandlerAt(detail::BoundedOut& line, Handler& handler,
                                        const char* token, int tokenLength) {
    const int room = static_cast<int>(line.Room()) + 1;
    const int result = handler(token, tokenLength, line.cursor, room);
    if (static_cast<unsigned>(result) < static_cast<unsigned>(room)) [[likely]] {
        line.cursor += result;
        return;
    }
    if (result > 0) line.cursor = line.limit;
}

}  // namespace Quillet::Tokens
