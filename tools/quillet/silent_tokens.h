#pragma once

#include <string>

#include <quillet/pattern_check.h>

#include "output.h"

namespace quillet_tool {

// Notes each token of `pattern` that the pattern check finds writing nothing under the
// handlers of `kind`, so that a misspelt token does not vanish without a word. The
// expansion itself is left as it is.
void NoteSilentTokens(const std::string& pattern, Quillet::enPatternKind kind, const char* userKey,
                      Output& output);

// A file name reads only the first kFileNamePatternLimit characters of its pattern: notes a
// longer pattern, whose rest is dropped without a word from the library.
inline constexpr std::size_t kFileNamePatternLimit = 260;
void NoteCutFileNamePattern(const std::string& pattern, Output& output);

}  // namespace quillet_tool
