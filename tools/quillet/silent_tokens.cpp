#include "silent_tokens.h"

#include <vector>

namespace quillet_tool {

void NoteSilentTokens(const std::string& pattern, Quillet::enPatternKind kind, const char* userKey,
                      Output& output) {
    const int count = Quillet::Utility::CheckPattern(pattern.c_str(), kind, userKey, nullptr, 0);
    std::vector<Quillet::PatternTokenInfo> tokens(static_cast<std::size_t>(count));
    Quillet::Utility::CheckPattern(pattern.c_str(), kind, userKey, tokens.data(), count);
    for (const Quillet::PatternTokenInfo& token : tokens) {
        if (token.effect != Quillet::enTokenEffect::WritesNothing) continue;
        // The token as written: from its "{" to its "}", or to the end when none closes it.
        const std::size_t open = static_cast<std::size_t>(token.start - 1);
        const std::size_t length = static_cast<std::size_t>(token.length) + (token.closed ? 2 : 1);
        output.Note("token '" + pattern.substr(open, length) + "' at " + std::to_string(open) +
                    " writes nothing (see 'quillet check')");
    }
}

}  // namespace quillet_tool
