#pragma once

#include <cstdint>
#include <string_view>

#include "format/bounded_out.h"
#include "pattern/token_tail.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "quillet/types.h"
#include "services/thread_context_state.h"

// What every token's writer is given: the token's tail as its row reads it (its spec, read
// once), and where the values it writes come from. Convert's handlers read the spec at each
// call, a compiled layout once, the pattern check over sample values; all three call the
// row's one writer.
namespace Quillet::Tokens {

// The tail behind a row's name, read by the row's TailUse: the tail itself, for the engine's
// spec template (SpecTemplate); a Spec tail's width (ReadWidthTail), a Key tail's key hash.
// A width beyond a byte is left to the engine, which reads the same width from the tail.
struct TokenSpec {
    static constexpr std::uint8_t kHasWidth = 1;
    static constexpr std::uint8_t kLeftAligned = 2;
    static constexpr std::uint8_t kHasKey = 4;

    const char* tail;
    std::uint64_t keyHash;
    int tailLength;
    std::uint8_t width;
    std::uint8_t flags;

    bool HasWidth() const noexcept { return (flags & kHasWidth) != 0; }
    bool LeftAligned() const noexcept { return (flags & kLeftAligned) != 0; }
    bool HasKey() const noexcept { return (flags & kHasKey) != 0; }
};

constexpr TokenSpec ReadSpec(TailUse use, const char* tail, int tailLength) noexcept {
    TokenSpec spec{tail, 0, tailLength, 0, 0};
    if (use == TailUse::Spec) {
        WidthTail width{};
        if (ReadWidthTail(tail, tailLength, width) && width.width <= 255) {
            spec.width = static_cast<std::uint8_t>(width.width);
            spec.flags = static_cast<std::uint8_t>(
                TokenSpec::kHasWidth | (width.leftAligned ? TokenSpec::kLeftAligned : 0));
        }
    } else if (use == TailUse::Key) {
        std::string_view key;
        if (ReadContextKey(tail, tailLength, key)) {
            spec.keyHash = KeyHash(key);
            spec.flags = TokenSpec::kHasKey;
        }
    }
    return spec;
}

// Context values given in place of the calling thread's: every map key finds the one value.
struct ContextSample {
    std::string_view stackTop;
    std::string_view threadValue;
    std::string_view globalValue;
};

// Where a writer's values come from.
struct TokenSource {
    const LoggingEvent* event;  // layouts only
    const Int64* time;          // the moment of the date parts
    // The check's values in place of the context's; null for the calling thread's, whose
    // state the first context token of a line looks up for the rest.
    const ContextSample* sample = nullptr;
    mutable const ThreadContextView::ThreadState* thread = nullptr;
    mutable bool threadKnown = false;

    const ThreadContextView::ThreadState* ThreadState() const noexcept {
        if (!threadKnown) {
            thread = ThreadContextView::CurrentState();
            threadKnown = true;
        }
        return thread;
    }
};

// Every row's writer: the row's text on the output, cut where the room ends.
using TokenWriter = void (*)(detail::BoundedOut& out, const TokenSpec& spec,
                             const TokenSource& source);

}  // namespace Quillet::Tokens
