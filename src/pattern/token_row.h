#pragma once

#include <cstdint>
#include <string_view>

#include "format/bounded_out.h"
#include "levels_time/local_time_cache.h"
#include "pattern/token_tail.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "quillet/types.h"
#include "services/thread_context_state.h"

// The one shape of every family's rows, and what every token's writer is given: the token's tail as
// its row reads it (its spec, read once), and where the values it writes come from. Convert's
// handlers read the spec at each call, a compiled layout once, the pattern check over sample
// values; all three call the row's one writer.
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

// How a row's name matches a token.
enum class Match {
    Exactly,  // the token is the name: no tail
    Leading,  // the token begins with the name; the writer gets the rest as the tail
};

// Whether a row's match rule lets a token of `tokenLength` hold its name of `nameLength`: the
// one statement of the rule, which Dispatch and the run-time lookup (NameMatches) both read.
constexpr bool LengthMatches(Match match, int tokenLength, int nameLength) noexcept {
    return match == Match::Exactly ? tokenLength == nameLength : tokenLength >= nameLength;
}

// A row of any family's table. The handlers, the compiled layout and the pattern check read
// the same columns: the name and its match rule find the row, `tail` says how its tail is read
// into the spec (ReadSpec), `write` writes it, `about` is what the check says of it.
struct TokenRow {
    std::string_view name;  // printable ASCII
    Match match;
    TailUse tail;
    TokenWriter write;
    const char* about;
    // A value from outside the host (request data) that a file name writes as one name, never
    // a path, so that it cannot choose where the file is written.
    bool oneNameInFileName = false;
    // One character, written without a NUL behind it: a handler's buffer without room for it
    // is left as it was (StandardTokensDirect.WriteNothingWithoutRoom).
    bool bare = false;
    // What the compiled layout's date block reads of a date part (`part`) or a fraction of the
    // second (`divisor`): the value's zero-filled or blank-filled width.
    Times::DatePart part = Times::DatePart::Year;
    int width = 0;
    int divisor = 0;
    bool zeroFill = false;
};

}  // namespace Quillet::Tokens
