#pragma once

#include <string_view>

#include "pattern/token_dispatch.h"

// The standard tokens, which every handler that expands them reads from this table: the
// standard handler alone, the layout and the file-name handlers before their own tokens.
namespace Quillet::Tokens {

// A standard token's writer gets the tail behind the name and the handler's buffer.
using StandardWriter = int (*)(const char* tail, int tailLength, char* out, int outRemaining);

struct StandardToken {
    std::string_view name;
    Match match;
    StandardWriter write;
};

int WriteProcessId(const char* tail, int tailLength, char* out, int outRemaining);
int WriteGlobalValue(const char* tail, int tailLength, char* out, int outRemaining);
int WriteThreadValue(const char* tail, int tailLength, char* out, int outRemaining);
int WriteStackTop(const char* tail, int tailLength, char* out, int outRemaining);
int WriteTab(const char* tail, int tailLength, char* out, int outRemaining);

inline constexpr StandardToken kStandardTokens[] = {
    {"ProcessID", Match::Leading, WriteProcessId},    // the tail is ignored
    {"GlobalMap", Match::Leading, WriteGlobalValue},  // a separator, then the key
    {"MDC", Match::Leading, WriteThreadValue},        // a separator, then the key
    {"NDC", Match::Leading, WriteStackTop},           // the tail is a format spec
    {"tab", Match::Leading, WriteTab},                // the tail is ignored
};

struct StandardFamily {
    static constexpr const auto& kRows = kStandardTokens;
    static constexpr bool kMatchIsFinal = false;
    template <std::size_t I>
    static int Write(const TokenCall& call, const char* tail, int tailLength) {
        return kRows[I].write(tail, tailLength, call.out, call.outRemaining);
    }
};

}  // namespace Quillet::Tokens
