#include "quillet/pattern.h"

#include <functional>

#include "pattern/expansion_state.h"
#include "pattern/token_text.h"

namespace Quillet {

PatternToString& PatternToString::operator=(const PatternToString&) {
    return *this;
}
PatternToString& PatternToString::operator=(PatternToString&&) noexcept {
    return *this;
}

namespace {

// The scanner's place in the output: `room` counts the bytes still free, the NUL's included,
// so at most `room` - 1 characters may still be written.
struct Output {
    char* at;
    int room;
    int count;

    void Advance(int written) noexcept {
        // A handler's result never moves the scanner past the room it was given.
        if (written < 0) written = 0;
        if (written > room - 1) written = room - 1;
        at += written;
        room -= written;
        count += written;
    }
};

int TextLength(const char* begin, const char* end) noexcept {
    return static_cast<int>(end - begin);
}

// Runs and tokens are short: a plain loop beats a library search here.
const char* FindOrEnd(const char* p, char wanted) noexcept {
    while (*p != '\0' && *p != wanted)
        ++p;
    return p;
}

}  // namespace

int PatternToString::Convert(const char* pattern, char* out, int outSize, TokenHandler handler) {
    if (outSize <= 0) return 0;
    const Tokens::ExpansionScope expansion;
    Output output{out, outSize, 0};
    const char* p = pattern;
    while (*p != '\0') {
        if (*p != '{') {
            const char* runEnd = FindOrEnd(p, '{');
            const int length = TextLength(p, runEnd);
            const int fits = length < output.room - 1 ? length : output.room - 1;
            Tokens::CopyCharacters(output.at, p, fits);
            output.Advance(fits);
            p = runEnd;
            continue;
        }
        const char* token = p + 1;
        const char* close = FindOrEnd(token, '}');
        if (!handler) {
            *output.at = '\0';
            throw std::bad_function_call();
        }
        output.Advance(handler(token, TextLength(token, close), output.at, output.room));
        if (*close == '\0') break;  // an unclosed "{" takes the rest of the pattern as its token
        p = close + 1;
    }
    *output.at = '\0';
    return output.count;
}

}  // namespace Quillet
