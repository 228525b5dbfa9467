#include "pattern/pattern_check.h"

#include <cstring>
#include <string_view>

#include "pattern/handler_families.h"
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

// The texts of the date parts and fractions, made at compile time from their rows: a part or
// fraction written with another width gets its own text with no edit here.
struct AboutText {
    char text[48];
};

template <std::size_t N>
struct AboutTexts {
    AboutText rows[N];
};

constexpr void Append(AboutText& about, int& at, std::string_view text) noexcept {
    for (char c : text)
        about.text[at++] = c;
    about.text[at] = '\0';
}

constexpr std::string_view kWidthWords[] = {"", "one", "two", "three", "four"};

constexpr std::string_view DatePartWord(Times::DatePart part) noexcept {
    switch (part) {
        case Times::DatePart::Year:
            return "the year";
        case Times::DatePart::Month:
            return "the month";
        case Times::DatePart::Day:
            return "the day";
        case Times::DatePart::Hour:
            return "the hour";
        case Times::DatePart::Minute:
            return "the minute";
        case Times::DatePart::Second:
            return "the second";
    }
    return "";
}

constexpr auto MakeDatePartTexts() noexcept {
    AboutTexts<std::size(kDatePartTokens)> texts{};
    for (std::size_t i = 0; i < std::size(kDatePartTokens); ++i) {
        const DatePartToken& row = kDatePartTokens[i];
        int at = 0;
        Append(texts.rows[i], at, DatePartWord(row.part));
        if (row.width > 0) {
            Append(texts.rows[i], at, ", ");
            Append(texts.rows[i], at, kWidthWords[row.width]);
            Append(texts.rows[i], at, " digits");
        }
    }
    return texts;
}

constexpr std::string_view FractionWord(int divisor) noexcept {
    return divisor == 1 ? "the milliseconds" : divisor == 10 ? "the hundredths" : "the tenths";
}

constexpr auto MakeFractionTexts() noexcept {
    AboutTexts<std::size(kFractionTokens)> texts{};
    for (std::size_t i = 0; i < std::size(kFractionTokens); ++i) {
        const FractionToken& row = kFractionTokens[i];
        int at = 0;
        Append(texts.rows[i], at, FractionWord(row.divisor));
        if (row.width > 1) {
            Append(texts.rows[i], at, row.zeroFill ? ", " : ", blank-filled to ");
            Append(texts.rows[i], at, kWidthWords[row.width]);
            if (row.zeroFill) Append(texts.rows[i], at, " digits");
        }
    }
    return texts;
}

constexpr auto kDatePartTexts = MakeDatePartTexts();
constexpr auto kFractionTexts = MakeFractionTexts();

// One row as the check reads it: its family, what its writer makes of a tail, what it writes.
struct RowMeaning {
    std::string_view name;
    enTokenFamily family;
    TailUse tail;
    const char* about;
};

RowMeaning MeaningOf(StandardFamily, int row) noexcept {
    const StandardToken& r = kStandardTokens[row];
    return {r.name, enTokenFamily::Standard, r.tail, r.about};
}
RowMeaning MeaningOf(EventFamily, int row) noexcept {
    const EventToken& r = kEventTokens[row];
    return {r.name, enTokenFamily::Event, r.tail, r.about};
}
// The rows below match their whole name only: a tail never reaches them.
RowMeaning MeaningOf(DatePartFamily, int row) noexcept {
    return {kDatePartTokens[row].name, enTokenFamily::DatePart, TailUse::Ignored,
            kDatePartTexts.rows[row].text};
}
RowMeaning MeaningOf(FractionFamily, int row) noexcept {
    return {kFractionTokens[row].name, enTokenFamily::Fraction, TailUse::Ignored,
            kFractionTexts.rows[row].text};
}
RowMeaning MeaningOf(FileNameFamily, int row) noexcept {
    const FileNameToken& r = kFileNameTokens[row];
    return {r.name, enTokenFamily::FileName, TailUse::Ignored, r.about};
}

PatternTokenInfo Unknown(int tokenLength, enTokenEffect effect) noexcept {
    return {0,      tokenLength,
            true,   enTokenFamily::Unknown,
            effect, enTokenTail::None,
            "",     "nothing that this kind of pattern knows",
            0,      0};
}

// The row as the token carries it: the tail behind the name and whether the token writes.
PatternTokenInfo Describe(const RowMeaning& row, std::string_view token) noexcept {
    const int tokenLength = static_cast<int>(token.size());
    const int nameLength = static_cast<int>(row.name.size());
    PatternTokenInfo info{0,
                          tokenLength,
                          true,
                          row.family,
                          enTokenEffect::Writes,
                          enTokenTail::None,
                          row.name.data(),  // the tables' names are literals, NUL-terminated
                          row.about,
                          nameLength,
                          tokenLength - nameLength};
    if (info.tailLength == 0) {
        if (row.tail == TailUse::Key) {
            info.tail = enTokenTail::Missing;
            info.effect = enTokenEffect::WritesNothing;
        }
        return info;
    }
    switch (row.tail) {
        case TailUse::Ignored:
            info.tail = enTokenTail::Ignored;
            break;
        case TailUse::Key:
            // One separator character, unexamined, then the key.
            ++info.tailStart;
            --info.tailLength;
            info.tail = info.tailLength > 0 ? enTokenTail::ContextKey : enTokenTail::Missing;
            if (info.tailLength == 0) info.effect = enTokenEffect::WritesNothing;
            break;
        case TailUse::Spec:
            if (info.tailLength > SpecTemplate::kMaxTail) {
                info.tail = enTokenTail::TooLong;
                info.effect = enTokenEffect::WritesNothing;
            } else {
                info.tail = token[row.name.size()] == ':' ? enTokenTail::FormatSpec
                                                          : enTokenTail::DefaultText;
            }
            break;
    }
    return info;
}

// The row that the handlers of `families` write the token with. A row that writes nothing
// hands the token on only to a later family's row that matches it too; none does today, so
// the first row found is what the token is.
template <class Families>
bool DescribeRow(Families families, std::string_view token, PatternTokenInfo& info) noexcept {
    return UseMatchingRow(families, token, [&](auto family, int row, bool) {
        info = Describe(MeaningOf(family, row), token);
    });
}

PatternTokenInfo ClassifyLayoutToken(std::string_view token) noexcept {
    PatternTokenInfo info{};
    if (DescribeRow(LayoutFamilies{}, token, info)) return info;
    return Unknown(static_cast<int>(token.size()), enTokenEffect::WritesNothing);
}

// A standard token that writes nothing goes on to the file-name and date tokens, and without
// a match there comes back with its braces.
PatternTokenInfo ClassifyFileNameToken(std::string_view token) noexcept {
    PatternTokenInfo info{};
    if (!DescribeRow(FileNameFamilies{}, token, info)) {
        return Unknown(static_cast<int>(token.size()), enTokenEffect::KeptWithBraces);
    }
    if (info.effect == enTokenEffect::WritesNothing) info.effect = enTokenEffect::KeptWithBraces;
    return info;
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
