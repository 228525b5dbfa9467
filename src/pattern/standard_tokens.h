#pragma once

#include <string_view>

#include "format/bounded_out.h"
#include "pattern/token_dispatch.h"
#include "pattern/token_tail.h"

// The standard tokens, which every handler that expands them reads from this table: the
// standard handler alone, the layout and the file-name handlers before their own tokens.
namespace Quillet::Tokens {

// A standard token's writer gets the tail behind the name.
using StandardWriter = void (*)(detail::BoundedOut& out, const char* tail, int tailLength);

// Context values given in place of the calling thread's: every map key finds the one value.
struct ContextSample {
    std::string_view stackTop;
    std::string_view threadValue;
    std::string_view globalValue;
};

// The same writer over a sample context, by which the pattern check asks the row itself what
// it makes of a token.
using StandardSampleWriter = void (*)(detail::BoundedOut& out, const ContextSample& context,
                                      const char* tail, int tailLength);

struct StandardToken {
    std::string_view name;
    Match match;
    TailUse tail;
    Direct direct;
    StandardWriter write;
    StandardSampleWriter writeSample;
    const char* about;  // what the token writes, for the pattern check
    // A value from outside the host (request data) that a file name writes as one name, never
    // a path, so that it cannot choose where the file is written.
    bool oneNameInFileName;
    bool bare;  // one character, written without a NUL behind it where it alone fits
};

void WriteProcessId(detail::BoundedOut& out, const char* tail, int tailLength);
void WriteGlobalValue(detail::BoundedOut& out, const char* tail, int tailLength);
void WriteThreadValue(detail::BoundedOut& out, const char* tail, int tailLength);
void WriteStackTop(detail::BoundedOut& out, const char* tail, int tailLength);
void WriteTab(detail::BoundedOut& out, const char* tail, int tailLength);

void WriteGlobalSample(detail::BoundedOut& out, const ContextSample& context, const char* tail,
                       int tailLength);
void WriteThreadSample(detail::BoundedOut& out, const ContextSample& context, const char* tail,
                       int tailLength);
void WriteStackTopSample(detail::BoundedOut& out, const ContextSample& context, const char* tail,
                         int tailLength);

// A writer that reads no context is its own sample writer.
template <StandardWriter kWrite>
void WriteWithoutContext(detail::BoundedOut& out, const ContextSample&, const char* tail,
                         int tailLength) {
    kWrite(out, tail, tailLength);
}

inline constexpr StandardToken kStandardTokens[] = {
    {"ProcessID", Match::Leading, TailUse::Ignored, Direct::None, WriteProcessId,
     WriteWithoutContext<WriteProcessId>, "the process id", false, false},
    {"GlobalMap", Match::Leading, TailUse::Key, Direct::None, WriteGlobalValue, WriteGlobalSample,
     "the process-wide context value under the key", false, false},
    {"MDC", Match::Leading, TailUse::Key, Direct::ThreadValue, WriteThreadValue, WriteThreadSample,
     "the calling thread's context value under the key", true, false},
    {"NDC", Match::Leading, TailUse::Spec, Direct::StackTop, WriteStackTop, WriteStackTopSample,
     "the top of the calling thread's diagnostic stack", true, false},
    {"tab", Match::Leading, TailUse::Ignored, Direct::None, WriteTab, WriteWithoutContext<WriteTab>,
     "a tab character", false, true},
};

struct StandardFamily {
    static constexpr const auto& kRows = kStandardTokens;
    static constexpr bool kEmptyIsWritten = false;
    template <std::size_t I>
    static void Write(detail::BoundedOut& out, const TokenCall&, const char* tail, int tailLength) {
        kRows[I].write(out, tail, tailLength);
    }
};

}  // namespace Quillet::Tokens
