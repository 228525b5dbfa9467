#pragma once

#include <string_view>

#include "pattern/token_dispatch.h"
#include "pattern/token_tail.h"

// The standard tokens, which every handler that expands them reads from this table: the
// standard handler alone, the layout and the file-name handlers before their own tokens.
namespace Quillet::Tokens {

// A standard token's writer gets the tail behind the name and the handler's buffer.
using StandardWriter = int (*)(const char* tail, int tailLength, char* out, int outRemaining);

// Context values given in place of the calling thread's: every map key finds the one value.
struct ContextSample {
    std::string_view stackTop;
    std::string_view threadValue;
    std::string_view globalValue;
};

// The same writer over a sample context, by which the pattern check asks the row itself what
// it makes of a token.
using StandardSampleWriter = int (*)(const ContextSample& context, const char* tail, int tailLength,
                                     char* out, int outRemaining);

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
};

int WriteProcessId(const char* tail, int tailLength, char* out, int outRemaining);
int WriteGlobalValue(const char* tail, int tailLength, char* out, int outRemaining);
int WriteThreadValue(const char* tail, int tailLength, char* out, int outRemaining);
int WriteStackTop(const char* tail, int tailLength, char* out, int outRemaining);
int WriteTab(const char* tail, int tailLength, char* out, int outRemaining);

int WriteGlobalSample(const ContextSample& context, const char* tail, int tailLength, char* out,
                      int outRemaining);
int WriteThreadSample(const ContextSample& context, const char* tail, int tailLength, char* out,
                      int outRemaining);
int WriteStackTopSample(const ContextSample& context, const char* tail, int tailLength, char* out,
                        int outRemaining);

// A writer that reads no context is its own sample writer.
template <StandardWriter kWrite>
int WriteWithoutContext(const ContextSample&, const char* tail, int tailLength, char* out,
                        int outRemaining) {
    return kWrite(tail, tailLength, out, outRemaining);
}

inline constexpr StandardToken kStandardTokens[] = {
    {"ProcessID", Match::Leading, TailUse::Ignored, Direct::None, WriteProcessId,
     WriteWithoutContext<WriteProcessId>, "the process id", false},
    {"GlobalMap", Match::Leading, TailUse::Key, Direct::None, WriteGlobalValue, WriteGlobalSample,
     "the process-wide context value under the key", false},
    {"MDC", Match::Leading, TailUse::Key, Direct::ThreadValue, WriteThreadValue, WriteThreadSample,
     "the calling thread's context value under the key", true},
    {"NDC", Match::Leading, TailUse::Spec, Direct::StackTop, WriteStackTop, WriteStackTopSample,
     "the top of the calling thread's diagnostic stack", true},
    {"tab", Match::Leading, TailUse::Ignored, Direct::None, WriteTab, WriteWithoutContext<WriteTab>,
     "a tab character", false},
};

struct StandardFamily {
    static constexpr const auto& kRows = kStandardTokens;
    static constexpr bool kEmptyIsWritten = false;
    template <std::size_t I>
    static int Write(const TokenCall& call, const char* tail, int tailLength) {
        return kRows[I].write(tail, tailLength, call.out, call.outRemaining);
    }
};

}  // namespace Quillet::Tokens
