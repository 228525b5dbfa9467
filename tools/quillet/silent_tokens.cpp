#include "silent_tokens.h"

#include <vector>

namespace quillet_tool {

void NoteSilentTokens(const std::string& pattern, Quillet::enPatternKind kind, const char* userKey,
                      Output& output) {
    const int count = Quillet::Utility::CheckPattern(pattern.c_str(), kind, userKey, nullptr, 0);
    std::vector<Quillet::PatternTokenInfo> tokens(static_cast<std::size_t>(count));
    Quillet::Utility::CheckPattern(pattern.c_str(), kind, userKey, tokens.data(), count);
    for (const Quillet::PatternTokenInfo& token : tokens) {
        // In a file name an unknown token stays with its braces; a user pattern keeps the
        // tokens of other keys by design.
        const bool kept = token.effect == Quillet::enTokenEffect::KeptWithBraces &&
                          kind == Quillet::enPatternKind::FileName;
        if (token.effect != Quillet::enTokenEffect::WritesNothing && !kept) continue;
        // The token as written: from its "{" to its "}", or to the end when none closes it.
        const std::size_t open = static_cast<std::size_t>(token.start - 1);
        const std::size_t length = static_cast<std::size_t>(token.length) + (token.closed ? 2 : 1);
        output.Note("token '" + pattern.substr(open, length) + "' at " + std::to_string(open) +
                    (kept ? " stays in the name with its braces" : " writes nothing") +
                    " (see 'quillet check')");
    }
}

void NoteCutFileNamePattern(const std::string& pattern, Output& output) {
    if (pattern.size() <= kFileNamePatternLimit) return;
    output.Note("the pattern has " + std::to_string(pattern.size()) +
                " characters: a file name reads only its first " +
                std::to_string(kFileNamePatternLimit) + ", the rest is dropped");
}

}  // namespace quillet_tool
