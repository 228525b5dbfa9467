#include "pattern/pattern_check.h"

#include <array>
#include <cstring>
#include <string_view>

#include "format/bounded_out.h"
#include "pattern/handler_families.h"
#include "pattern/tail_template.h"
#include "quillet/levels.h"
#include "quillet/string.h"

namespace Quillet::Tokens {

namespace {

// The events and contexts over which the check asks a row's writer what it makes of a token.
// Each value that a writer may find empty (the logger's name, the context values) is empty in
// one sample and not in the other; the integer fields' conversions write alike for every
// value, and a level's name is never empty. Made once, on first use.
struct Sample {
    LoggingEvent event;
    ContextSample context;
};

const std::array<Sample, 2>& Samples() {
    static const std::array<Sample, 2> samples = {
        [] {
            Sample s{};
            s.event.loggerName = Brontal::Utility::String::StringView_Base<char>("app.db");
            s.event.level = WARN;
            s.event.threadId = 0x1A2C;
            s.event.time = 1709611382;
            s.event.milliseconds = 7;
            s.event.seriesNo = 42;
            s.context = {"req-7", "alice", "eu-west"};
            return s;
        }(),
        [] {
            Sample s{};
            s.event.level = 70001;  // a level without a name
            return s;
        }(),
    };
    return samples;
}

// Room for the start of any value: the writers cut what does not fit, so a writer that writes
// anything writes some of it here.
constexpr int kProbeSize = 64;

template <class Write>
bool WritesForSomeSample(Write write) {
    char probe[kProbeSize];
    for (const Sample& sample : Samples()) {
        detail::BoundedOut out = detail::BoundedOut::Over(probe, kProbeSize);
        write(sample, out);
        if (out.Finish() > 0) return true;
    }
    return false;
}

// One row as the check reads it: its family, what its writer makes of a tail, what it writes,
// and whether its writer writes anything with the given tail.
struct RowMeaning {
    std::string_view name;
    enTokenFamily family;
    TailUse tail;
    const char* about;
    bool writes;
};

// The row's writer over the samples, with the tail read as the handlers read it. A family
// whose empty value is written (the file-name tokens, which ask the system) writes for every
// token it matches, and its writers are not asked.
template <class Family>
RowMeaning MeaningOf(Family, int index, std::string_view tail) {
    const auto& row = Family::kRows[index];
    const TokenSpec spec = ReadSpec(row.tail, tail.data(), static_cast<int>(tail.size()));
    const bool writes =
        Family::kEmptyIsWritten ||
        WritesForSomeSample([&](const Sample& sample, detail::BoundedOut& out) {
            const TokenSource source{&sample.event, &sample.event.time, &sample.context};
            row.write(out, spec, source);
        });
    return {row.name, Family::kCheckedAs, row.tail, row.about, writes};
}

// Names that a layout does not have, because the framework writes them itself behind the
// layout, which is the line's prefix: the event's message and where it was logged.
constexpr std::string_view kAppendedByTheFramework[] = {"message", "msg", "location"};

bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

const char* WhyUnknownInALayout(std::string_view token) noexcept {
    for (std::string_view name : kAppendedByTheFramework) {
        if (BeginsWithIgnoringCase(token, name)) {
            return "a layout is the line's prefix, behind which the framework appends the "
                   "message; no token writes the message or its location";
        }
    }
    return "no layout token has this name";
}

PatternTokenInfo Unknown(int tokenLength, enTokenEffect effect, const char* why) noexcept {
    return {.start = 0,
            .length = tokenLength,
            .closed = true,
            .family = enTokenFamily::Unknown,
            .effect = effect,
            .tail = enTokenTail::None,
            .name = "",
            .about = why,
            .tailStart = 0,
            .tailLength = 0,
            .specStart = 0,
            .specLength = 0};
}

// How the row's writer reads the tail, by the functions it reads it with.
void ReadTail(TailUse use, std::string_view tail, PatternTokenInfo& info) noexcept {
    const int tailLength = static_cast<int>(tail.size());
    if (use == TailUse::Key) {
        std::string_view key;
        info.tail = ReadContextKey(tail.data(), tailLength, key) ? enTokenTail::ContextKey
                                                                 : enTokenTail::Missing;
        if (tailLength > 0) {  // the separator is no part of the key
            ++info.tailStart;
            --info.tailLength;
        }
        return;
    }
    if (tailLength == 0) return;
    if (use == TailUse::Ignored) {
        info.tail = enTokenTail::Ignored;
        return;
    }
    const SpecReading reading = ReadSpecTail(tail.data(), tailLength);
    if (!reading.usable) {
        info.tail = enTokenTail::TooLong;
    } else if (!reading.hasSpec) {
        info.tail = enTokenTail::DefaultText;
    } else {
        info.tail = enTokenTail::FormatSpec;
        info.specStart = info.tailStart + reading.specStart;
        info.specLength = reading.specLength;
    }
}

const char* WhyNothing(enTokenTail tail) noexcept {
    switch (tail) {
        case enTokenTail::Missing:
            return "no map is asked";
        case enTokenTail::TooLong:
            return "the format template cannot hold the tail";
        case enTokenTail::FormatSpec:
            return "the value's conversion writes nothing for this spec";
        default:
            return "its writer writes nothing with this tail";
    }
}

// The row as the token carries it: the tail behind the name, how the writer reads it, and
// whether the writer writes anything with it.
PatternTokenInfo Describe(const RowMeaning& row, std::string_view token) noexcept {
    const int tokenLength = static_cast<int>(token.size());
    const int nameLength = static_cast<int>(row.name.size());
    PatternTokenInfo info{
        .start = 0,
        .length = tokenLength,
        .closed = true,
        .family = row.family,
        .effect = row.writes ? enTokenEffect::Writes : enTokenEffect::WritesNothing,
        .tail = enTokenTail::None,
        .name = row.name.data(),  // the tables' names are literals, NUL-terminated
        .about = row.about,
        .tailStart = nameLength,
        .tailLength = tokenLength - nameLength,
        .specStart = 0,
        .specLength = 0};
    ReadTail(row.tail, token.substr(row.name.size()), info);
    if (!row.writes) info.about = WhyNothing(info.tail);
    return info;
}

// The row that the handlers of `families` write the token with.
template <class Families>
bool DescribeRow(Families families, std::string_view token, PatternTokenInfo& info) {
    return UseMatchingRow(families, token, [&](auto family, int row) {
        const std::string_view name = decltype(family)::kRows[row].name;
        info = Describe(MeaningOf(family, row, token.substr(name.size())), token);
    });
}

PatternTokenInfo ClassifyLayoutToken(std::string_view token) noexcept {
    PatternTokenInfo info{};
    if (DescribeRow(LayoutFamilies{}, token, info)) return info;
    return Unknown(static_cast<int>(token.size()), enTokenEffect::WritesNothing,
                   WhyUnknownInALayout(token));
}

// A standard or date token that writes nothing comes back with its braces, as a token that no
// row matches does.
PatternTokenInfo ClassifyFileNameToken(std::string_view token) noexcept {
    PatternTokenInfo info{};
    if (!DescribeRow(FileNameFamilies{}, token, info)) {
        return Unknown(static_cast<int>(token.size()), enTokenEffect::KeptWithBraces,
                       "no file-name token has this name");
    }
    if (info.effect == enTokenEffect::WritesNothing) info.effect = enTokenEffect::KeptWithBraces;
    return info;
}

PatternTokenInfo ClassifyUserToken(std::string_view token, const char* key,
                                   int keyLength) noexcept {
    const int length = static_cast<int>(token.size());
    // As in the expansion, a null key matches no token; the empty one begins every token.
    if (key == nullptr)
        return Unknown(length, enTokenEffect::KeptWithBraces, "a null key matches no token");
    if (length < keyLength || std::memcmp(token.data(), key, static_cast<std::size_t>(keyLength))) {
        return Unknown(length, enTokenEffect::KeptWithBraces, "it does not begin with the key");
    }
    return {.start = 0,
            .length = length,
            .closed = true,
            .family = enTokenFamily::UserKey,
            .effect = enTokenEffect::Writes,
            .tail = keyLength < length ? enTokenTail::Ignored : enTokenTail::None,
            .name = key,
            .about = "the user's value",
            .tailStart = keyLength,
            .tailLength = length - keyLength,
            .specStart = 0,
            .specLength = 0};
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
    return Unknown(tokenLength, enTokenEffect::WritesNothing, "no token of this kind");
}

}  // namespace Quillet::Tokens

namespace Quillet::Utility {

int CheckPattern(const char* pattern, enPatternKind kind, const char* userKey,
                 PatternTokenInfo* tokens, int capacity) {
    if (pattern == nullptr) pattern = "";
    const int keyLength = userKey != nullptr ? static_cast<int>(std::strlen(userKey)) : 0;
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
            if (info.tail == enTokenTail::FormatSpec) info.specStart += span.start;
            tokens[count] = info;
        }
        ++count;
    }
    return count;
}

}  // namespace Quillet::Utility
