#pragma once

#include <string_view>

#include "levels_time/path_rules.h"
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
};

int WriteProcessName(BufferFormatter& formatter);
int WriteTemp(BufferFormatter& formatter);
int WriteAppPath(BufferFormatter& formatter);
int WriteHomePath(BufferFormatter& formatter);

inline constexpr FileNameToken kFileNameTokens[] = {
    {"ProcessName", Match::Exactly, WriteProcessName},
    {"Temp", Match::Exactly, WriteTemp},
    {"AppPath", Match::Exactly, WriteAppPath},
    {"HomePath", Match::Exactly, WriteHomePath},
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

}  // namespace Quillet::Tokens
