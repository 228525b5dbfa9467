#include "pattern/pattern_check.h"

#include <cstring>
#include <string_view>

#include "pattern/tail_template.h"

namespace Quillet::Tokens {

bool TokenWalk::Next(TokenSpan& span) noexcept {
    if (m_end >= 0) return false;
    const char* run = m_pattern + m_at;
    const char* open = run;
    while (*open != '\0' && *open != '{')
        ++open;
    if (*open == '\0') {
        m_end = static_cast<int>(open - m_pattern);
        return false;
    }
    const char* token = open + 1;
    const char* close = token;
    while (*close != '\0' && *close != '}')
        ++close;
    span = {m_at, static_cast<int>(open - run), static_cast<int>(token - m_pattern),
            static_cast<int>(close - token), *close == '}'};
    if (*close == '}') {
        m_at = static_cast<int>(close + 1 - m_pattern);
    } else {
        m_at = m_end = static_cast<int>(close - m_pattern);
    }
    return true;
}

namespace {

// How a token's name is matched and what the characters behind it are.
enum class Match { Prefix, Exact };
enum class TailRule { Spec, Ignored, Key };

struct Word {
    std::string_view name;
    enTokenFamily family;
    Match match;
    TailRule tail;
    const char* about;
};

// In the order in which the handlers try them; the first that matches decides.
constexpr Word kStandardWords[] = {
    {"ProcessID", enTokenFamily::Standard, Match::Prefix, TailRule::Ignored, "the process id"},
    {"GlobalMap", enTokenFamily::Standard, Match::Prefix, TailRule::Key,
     "the process-wide context value under the key"},
    {"MDC", enTokenFamily::Standard, Match::Prefix, TailRule::Key,
     "the calling thread's context value under the key"},
    {"NDC", enTokenFamily::Standard, Match::Prefix, TailRule::Spec,
     "the top of the calling thread's diagnostic stack"},
    {"tab", enTokenFamily::Standard, Match::Prefix, TailRule::Ignored, "a tab character"},
};

constexpr Word kEventWords[] = {
    {"thread", enTokenFamily::Event, Match::Prefix, TailRule::Spec,
     "the event's thread id (plain: hexadecimal, four digits at least)"},
    {"level:1", enTokenFamily::Event, Match::Prefix, TailRule::Ignored, "the level's letter"},
    {"level", enTokenFamily::Event, Match::Prefix, TailRule::Spec, "the level's name"},
    {"logger", enTokenFamily::Event, Match::Prefix, TailRule::Spec, "the logger's name"},
    {"seriesNo", enTokenFamily::Event, Match::Prefix, TailRule::Spec, "the series number"},
};

constexpr Word kDateWords[] = {
    {"yyyy", enTokenFamily::DatePart, Match::Exact, TailRule::Ignored, "the year, four digits"},
    {"MM", enTokenFamily::DatePart, Match::Exact, TailRule::Ignored, "the month, two digits"},
    {"M", enTokenFamily::DatePart, Match::Exact, TailRule::Ignored, "the month"},
    {"dd", enTokenFamily::DatePart, Match::Exact, TailRule::Ignored, "the day, two digits"},
    {"d", enTokenFamily::DatePart, Match::Exact, TailRule::Ignored, "the day of the month"},
    {"HH", enTokenFamily::DatePart, Match::Exact, TailRule::Ignored, "the hour, two digits"},
    {"mm", enTokenFamily::DatePart, Match::Exact, TailRule::Ignored, "the minute, two digits"},
    {"ss", enTokenFamily::DatePart, Match::Exact, TailRule::Ignored, "the second, two digits"},
};

constexpr Word kFractionWords[] = {
    {"fff", enTokenFamily::Fraction, Match::Exact, TailRule::Ignored,
     "the milliseconds, blank-filled to three"},
    {"ff", enTokenFamily::Fraction, Match::Exact, TailRule::Ignored,
     "the hundredths, blank-filled to two"},
    {"f", enTokenFamily::Fraction, Match::Exact, TailRule::Ignored, "the tenths"},
    {"FFF", enTokenFamily::Fraction, Match::Exact, TailRule::Ignored,
     "the milliseconds, three digits"},
    {"FF", enTokenFamily::Fraction, Match::Exact, TailRule::Ignored, "the hundredths, two digits"},
    {"F", enTokenFamily::Fraction, Match::Exact, TailRule::Ignored, "the tenths"},
};

constexpr Word kFileNameWords[] = {
    {"ProcessName", enTokenFamily::FileName, Match::Exact, TailRule::Ignored,
     "the executable's base name"},
    {"Temp", enTokenFamily::FileName, Match::Exact, TailRule::Ignored, "the temporary directory"},
    {"AppPath", enTokenFamily::FileName, Match::Exact, TailRule::Ignored,
     "the executable's directory"},
    {"HomePath", enTokenFamily::FileName, Match::Exact, TailRule::Ignored,
     "the user's home directory"},
};

bool Matches(const Word& word, std::string_view token) noexcept {
    return word.match == Match::Exact ? token == word.name : token.starts_with(word.name);
}

template <std::size_t N>
const Word* Find(const Word (&words)[N], std::string_view token) noexcept {
    for (const Word& word : words) {
        if (Matches(word, token)) return &word;
    }
    return nullptr;
}

PatternTokenInfo Unknown(int tokenLength, enTokenEffect effect) noexcept {
    return {0,      tokenLength,
            true,   enTokenFamily::Unknown,
            effect, enTokenTail::None,
            "",     "nothing that this kind of pattern knows",
            0,      0};
}

// The word as the token carries it: the tail behind the name and whether the token writes.
PatternTokenInfo Describe(const Word& word, std::string_view token) noexcept {
    const int tokenLength = static_cast<int>(token.size());
    const int nameLength = static_cast<int>(word.name.size());
    PatternTokenInfo info{0,
                          tokenLength,
                          true,
                          word.family,
                          enTokenEffect::Writes,
                          enTokenTail::None,
                          word.name.data(),
                          word.about,
                          nameLength,
                          tokenLength - nameLength};
    if (info.tailLength == 0) {
        if (word.tail == TailRule::Key) {
            info.tail = enTokenTail::Missing;
            info.effect = enTokenEffect::WritesNothing;
        }
        return info;
    }
    switch (word.tail) {
        case TailRule::Ignored:
            info.tail = enTokenTail::Ignored;
            break;
        case TailRule::Key:
            // One separator character, unexamined, then the key.
            ++info.tailStart;
            --info.tailLength;
            info.tail = info.tailLength > 0 ? enTokenTail::ContextKey : enTokenTail::Missing;
            if (info.tailLength == 0) info.effect = enTokenEffect::WritesNothing;
            break;
        case TailRule::Spec:
            if (info.tailLength > SpecTemplate::kMaxTail) {
                info.tail = enTokenTail::TooLong;
                info.effect = enTokenEffect::WritesNothing;
            } else {
                info.tail = token[word.name.size()] == ':' ? enTokenTail::FormatSpec
                                                           : enTokenTail::DefaultText;
            }
            break;
    }
    return info;
}

PatternTokenInfo ClassifyLayoutToken(std::string_view token) noexcept {
    const int length = static_cast<int>(token.size());
    // A standard token that cannot write goes on to the event's tokens, none of which shares
    // a standard name's beginning: it stays as described.
    if (const Word* word = Find(kStandardWords, token)) return Describe(*word, token);
    if (const Word* word = Find(kEventWords, token)) return Describe(*word, token);
    if (const Word* word = Find(kDateWords, token)) return Describe(*word, token);
    if (const Word* word = Find(kFractionWords, token)) return Describe(*word, token);
    return Unknown(length, enTokenEffect::WritesNothing);
}

// A standard token that writes nothing goes on to the file-name and date tokens, and without
// a match there comes back with its braces.
PatternTokenInfo ClassifyFileNameToken(std::string_view token) noexcept {
    const int length = static_cast<int>(token.size());
    if (const Word* word = Find(kStandardWords, token)) {
        PatternTokenInfo info = Describe(*word, token);
        if (info.effect == enTokenEffect::WritesNothing)
            info.effect = enTokenEffect::KeptWithBraces;
        return info;
    }
    if (const Word* word = Find(kFileNameWords, token)) return Describe(*word, token);
    if (const Word* word = Find(kDateWords, token)) return Describe(*word, token);
    return Unknown(length, enTokenEffect::KeptWithBraces);
}

PatternTokenInfo ClassifyUserToken(std::string_view token, const char* key,
                                   int keyLength) noexcept {
    const int length = static_cast<int>(token.size());
    if (length < keyLength || std::memcmp(token.data(), key, static_cast<std::size_t>(keyLength))) {
        return Unknown(length, enTokenEffect::KeptWithBraces);
    }
    return {0,
            length,
            true,
            enTokenFamily::UserKey,
            enTokenEffect::Writes,
            keyLength < length ? enTokenTail::Ignored : enTokenTail::None,
            key,
            "the user's value",
            keyLength,
            length - keyLength};
}

}  // namespace

PatternTokenInfo ClassifyToken(const char* token, int tokenLength, enPatternKind kind,
                               const char* key, int keyLength) noexcept {
    const std::string_view text(token, static_cast<std::size_t>(tokenLength));
    switch (kind) {
        case enPatternKind::Layout:
            return ClassifyLayoutToken(text);
        case enPatternKind::FileName:
            return ClassifyFileNameToken(text);
        case enPatternKind::User:
            return ClassifyUserToken(text, key, keyLength);
    }
    return Unknown(tokenLength, enTokenEffect::WritesNothing);
}

}  // namespace Quillet::Tokens

namespace Quillet::Utility {

int CheckPattern(const char* pattern, enPatternKind kind, const char* userKey,
                 PatternTokenInfo* tokens, int capacity) {
    if (pattern == nullptr) pattern = "";
    if (userKey == nullptr) userKey = "";
    const int keyLength = static_cast<int>(std::strlen(userKey));
    Tokens::TokenWalk walk(pattern);
    Tokens::TokenSpan span{};
    int count = 0;
    while (walk.Next(span)) {
        if (count < capacity && tokens != nullptr) {
            PatternTokenInfo info =
                Tokens::ClassifyToken(pattern + span.start, span.length, kind, userKey, keyLength);
            info.start = span.start;
            info.closed = span.closed;
            info.tailStart += span.start;
            tokens[count] = info;
        }
        ++count;
    }
    return count;
}

}  // namespace Quillet::Utility
