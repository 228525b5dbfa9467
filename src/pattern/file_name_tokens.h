#pragma once

#include <string_view>

#include "levels_time/path_rules.h"
#include "pattern/standard_tokens.h"
#include "pattern/token_dispatch.h"
#include "quillet/buffer_formatter.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet::Utility {

// Expands one token of a file-name pattern: the standard tokens, then ProcessName, Temp,
// AppPath and HomePath, then the date parts of `*time`; any other token is written back with
// its braces. Writes within `outRemaining` (NUL included), cutting what does not fit.
int OnToken_FileName(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time);

// PatternToFileName under the given path rules: expands the first 260 characters of `pattern`
// into 260 bytes, reads them as UTF-8, anchors a path without a drive in gModuleDirectory and
// normalises the result with the limit 260. With "/" as separator a backslash stands for it.
Brontal::Utility::String::WString ExpandFileNamePattern(const char* pattern, const Int64* time,
                                                        const Paths::PathRules& rules);

}  // namespace Quillet::Utility

// The file-name tokens, which the file-name handler reads from this table after the standard
// tokens. Each matches only its exact name, and a match ends the search: a value the system
// cannot give writes nothing, and the token vanishes instead of coming back.
namespace Quillet::Tokens {

using FileNameWriter = int (*)(BufferFormatter& formatter);

struct FileNameToken {
    std::string_view name;
    Match match;
    FileNameWriter write;
    const char* about;  // what the token writes, for the pattern check
};

int WriteProcessName(BufferFormatter& formatter);
int WriteTemp(BufferFormatter& formatter);
int WriteAppPath(BufferFormatter& formatter);
int WriteHomePath(BufferFormatter& formatter);

inline constexpr FileNameToken kFileNameTokens[] = {
    {"ProcessName", Match::Exactly, WriteProcessName, "the executable's base name"},
    {"Temp", Match::Exactly, WriteTemp, "the temporary directory"},
    {"AppPath", Match::Exactly, WriteAppPath, "the executable's directory"},
    {"HomePath", Match::Exactly, WriteHomePath, "the user's home directory"},
};

struct FileNameFamily {
    static constexpr const auto& kRows = kFileNameTokens;
    static constexpr bool kMatchIsFinal = true;
    template <std::size_t I>
    static int Write(const TokenCall& call, const char*, int) {
        BufferFormatter formatter{call.out, call.out, call.outRemaining};
        return kRows[I].write(formatter);
    }
};

// Makes a value one name of a path: separators and colons become "_", and a value of dots
// alone cannot climb.
void MakeOneName(char* text, int length) noexcept;

// By name: whether two functions are the same one is no constant under every build (a
// sanitizer's build of a shared library may interpose them).
constexpr bool IsThreadContextRow(const StandardToken& row) noexcept {
    return row.name == "MDC" || row.name == "NDC";
}

// The standard tokens as a file name reads them. The thread's context values (MDC, NDC)
// often hold request data: in a file name each is one name, never a path, so that it cannot
// choose where the file is written. GlobalMap values are the host's own configuration and
// stay as they are.
struct FileNameStandardFamily {
    static constexpr const auto& kRows = StandardFamily::kRows;
    static constexpr bool kMatchIsFinal = StandardFamily::kMatchIsFinal;
    template <std::size_t I>
    static int Write(const TokenCall& call, const char* tail, int tailLength) {
        const int written = StandardFamily::Write<I>(call, tail, tailLength);
        if constexpr (IsThreadContextRow(kRows[I])) MakeOneName(call.out, written);
        return written;
    }
};

}  // namespace Quillet::Tokens
