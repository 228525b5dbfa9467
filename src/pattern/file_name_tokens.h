#pragma once

#include <string_view>

#include "pattern/standard_tokens.h"
#include "pattern/token_dispatch.h"
#include "quillet/buffer_formatter.h"
#include "quillet/string.h"
#include "quillet/types.h"

// The file-name tokens, which the file-name handler reads from this table after the standard
// tokens. Each matches only its exact name: a value the system cannot give writes nothing, and
// the token vanishes instead of coming back.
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
    // A value the system cannot give is written empty: the token vanishes.
    static constexpr bool kEmptyIsWritten = true;
    template <std::size_t I>
    static int Write(const TokenCall& call, const char*, int) {
        BufferFormatter formatter{call.out, call.out, call.outRemaining};
        return kRows[I].write(formatter);
    }
};

// Makes a value one name of a path: separators and colons become "_", and a value of dots
// alone cannot climb.
void MakeOneName(char* text, int length) noexcept;

// The standard tokens as a file name reads them: a row marked `oneNameInFileName` (the
// thread's context values, which often hold request data) writes one name. GlobalMap values
// are the host's own configuration and stay as they are.
struct FileNameStandardFamily {
    static constexpr const auto& kRows = StandardFamily::kRows;
    static constexpr bool kEmptyIsWritten = StandardFamily::kEmptyIsWritten;
    template <std::size_t I>
    static int Write(const TokenCall& call, const char* tail, int tailLength) {
        const int written = StandardFamily::Write<I>(call, tail, tailLength);
        if constexpr (kRows[I].oneNameInFileName) MakeOneName(call.out, written);
        return written;
    }
};

}  // namespace Quillet::Tokens
