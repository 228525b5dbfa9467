#pragma once

#include <string_view>

#include "format/bounded_out.h"
#include "pattern/standard_tokens.h"
#include "pattern/token_dispatch.h"
#include "pattern/token_row.h"
#include "quillet/string.h"
#include "quillet/types.h"

// The file-name tokens, which the file-name handler reads from this table after the standard
// tokens. Each matches only its exact name: a value the system cannot give writes nothing, and
// the token vanishes instead of coming back.
namespace Quillet::Tokens {

void WriteProcessName(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);
void WriteTemp(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);
void WriteAppPath(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);
void WriteHomePath(detail::BoundedOut& out, const TokenSpec& spec, const TokenSource& source);

constexpr TokenRow FileNameRow(std::string_view name, TokenWriter write, const char* about) {
    return {.name = name,
            .match = Match::Exactly,
            .tail = TailUse::Ignored,
            .write = write,
            .about = about};
}

inline constexpr TokenRow kFileNameTokens[] = {
    FileNameRow("ProcessName", WriteProcessName, "the executable's base name"),
    FileNameRow("Temp", WriteTemp, "the temporary directory"),
    FileNameRow("AppPath", WriteAppPath, "the executable's directory"),
    FileNameRow("HomePath", WriteHomePath, "the user's home directory"),
};

struct FileNameFamily {
    static constexpr enTokenFamily kCheckedAs = enTokenFamily::FileName;  // the check's name
    static constexpr const auto& kRows = kFileNameTokens;
    // A value the system cannot give is written empty: the token vanishes.
    static constexpr bool kEmptyIsWritten = true;
};

// Makes a value one name of a path: separators and colons become "_", and a value of dots
// alone cannot climb.
void MakeOneName(char* text, int length) noexcept;

// The standard tokens as a file name reads them: a row marked `oneNameInFileName` (the
// thread's context values, which often hold request data) writes one name (MakeOneName).
// GlobalMap values are the host's own configuration and stay as they are.
struct FileNameStandardFamily {
    static constexpr enTokenFamily kCheckedAs = enTokenFamily::Standard;  // the check's name
    static constexpr const auto& kRows = StandardFamily::kRows;
    static constexpr bool kEmptyIsWritten = StandardFamily::kEmptyIsWritten;
    static void OneName(char* text, int length) noexcept { MakeOneName(text, length); }
};

}  // namespace Quillet::Tokens
