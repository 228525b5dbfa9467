// Utility::CheckPattern against the expansion: a token that the check says writes writes for
// some event and context, and one that it says writes nothing (or comes back with its braces)
// does so for all of them. Each input is one token, checked as a layout, a file name and a
// user pattern, and expanded over sample events (a level with a name and one without, a logger
// with a name and none, several moments, and an event from the input) with the calling
// thread's context unset and set (a value under every key the token can name, a stack top).
//
// Fields: name (a number choosing a token name from the tables, or none past their end), the
// rest of the token, the user pattern's key, then the input's event: logger name (absent: a
// string without characters), level, thread id, series number, time, milliseconds.

#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "pattern/date_part_tokens.h"
#include "pattern/file_name_tokens.h"
#include "pattern/layout_tokens.h"
#include "pattern/standard_tokens.h"
#include "pattern/token_handlers.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/pattern_check.h"
#include "quillet/thread_context.h"

using namespace quillet_fuzz;
using Brontal::Utility::String::DString;
using Quillet::enPatternKind;
using Quillet::enTokenEffect;

namespace {

constexpr std::size_t kMaxToken = 48;

const std::vector<std::string_view>& Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all = {"message", "location"};
        auto add = [&all](const auto& rows) {
            for (const auto& row : rows)
                all.push_back(row.name);
        };
        add(Quillet::Tokens::kStandardTokens);
        add(Quillet::Tokens::kEventTokens);
        add(Quillet::Tokens::kDatePartTokens);
        add(Quillet::Tokens::kFractionTokens);
        add(Quillet::Tokens::kFileNameTokens);
        return all;
    }();
    return names;
}

// The token: a name and the rest, up to the first "}" or NUL, which would end it.
std::string TokenFromFields(const Fields& fields) {
    const std::int64_t choice = fields.Number(0, -1);
    std::string token;
    if (choice >= 0 && static_cast<std::size_t>(choice) < Names().size()) {
        token = Names()[static_cast<std::size_t>(choice)];
    }
    for (char c : fields.Text(1)) {
        if (c == '}' || c == '\0' || token.size() == kMaxToken) break;
        token.push_back(c);
    }
    return token;
}

std::vector<Quillet::LoggingEvent> EventsFromFields(const Fields& fields) {
    std::vector<Quillet::LoggingEvent> events(3);
    events[0].loggerName = DString("app.db", 6);
    events[0].level = Quillet::WARN;
    events[0].threadId = 6700;
    events[0].time = 1709611382;
    events[0].milliseconds = 7;
    events[0].seriesNo = 42;
    events[1].level = 70001;
    Quillet::LoggingEvent& input = events[2];
    if (fields.Has(3)) {
        const std::string_view name = fields.Text(3);
        input.loggerName = DString(name.data(), static_cast<int>(name.size()));
    }
    input.level = static_cast<int>(fields.Number(4, 0));
    input.threadId = static_cast<Quillet::ULong>(fields.Number(5, 0));
    input.seriesNo = static_cast<Quillet::ULong>(fields.Number(6, 0));
    input.time = fields.Number(7, 0);
    input.milliseconds = static_cast<unsigned short>(fields.NumberIn(8, 0, 999, 0));
    return events;
}

void ClearContext() {
    Quillet::ThreadContext::Map::Clear();
    Quillet::ThreadContext::Stack::Clear();
    Quillet::GlobalContext::Map::Clear();
}

// A value under every key that the token can name: every ending of it.
void SetContext(std::string_view token) {
    for (std::size_t i = 0; i <= token.size(); ++i) {
        Quillet::ThreadContext::Map::Set(token.substr(i), "alice");
        Quillet::GlobalContext::Map::Set(token.substr(i), "eu-west");
    }
    Quillet::ThreadContext::Stack::Push("req-7");
}

Quillet::PatternTokenInfo CheckOne(const std::string& pattern, enPatternKind kind,
                                   const char* key) {
    Quillet::PatternTokenInfo info{};
    FUZZ_CHECK(Quillet::Utility::CheckPattern(pattern.c_str(), kind, key, &info, 1) == 1);
    return info;
}

// How many of the expansions under each context wrote something other than `nothing`.
template <class Expand>
int CountWriting(const std::string& token, const std::string& nothing, Expand expand) {
    int writing = 0;
    for (bool set : {false, true}) {
        ClearContext();
        if (set) SetContext(token);
        writing += expand(nothing);
    }
    ClearContext();
    return writing;
}

void HoldToTheExpansion(enTokenEffect effect, int writing) {
    if (effect == enTokenEffect::Writes) {
        FUZZ_CHECK(writing > 0);
    } else {
        FUZZ_CHECK(writing == 0);
    }
}

void CheckLayout(const std::string& token, const std::vector<Quillet::LoggingEvent>& events) {
    const std::string pattern = "{" + token + "}";
    const Quillet::PatternTokenInfo info = CheckOne(pattern, enPatternKind::Layout, nullptr);
    FUZZ_CHECK(info.effect != enTokenEffect::KeptWithBraces);
    HoldToTheExpansion(info.effect, CountWriting(token, "", [&](const std::string&) {
                           int writing = 0;
                           for (const Quillet::LoggingEvent& event : events) {
                               char out[300];
                               const int n = Quillet::PatternToString::Convert(
                                   pattern.c_str(), out, sizeof out,
                                   [&event](const char* t, int length, char* o, int room) {
                                       return Quillet::Utility::OnToken_Layout(t, length, o, room,
                                                                               event);
                                   });
                               writing += n > 0 ? 1 : 0;
                           }
                           return writing;
                       }));
}

void CheckFileName(const std::string& token, const std::vector<Quillet::LoggingEvent>& events) {
    const std::string braced = "{" + token + "}";
    const Quillet::PatternTokenInfo info = CheckOne(braced, enPatternKind::FileName, nullptr);
    FUZZ_CHECK(info.effect != enTokenEffect::WritesNothing);
    HoldToTheExpansion(
        info.effect, CountWriting(token, braced, [&](const std::string& nothing) {
            int writing = 0;
            for (const Quillet::LoggingEvent& event : events) {
                char out[300];
                const int n = Quillet::Utility::OnToken_FileName(
                    token.data(), static_cast<int>(token.size()), out, sizeof out, &event.time);
                writing += std::string_view(out, static_cast<std::size_t>(n)) != nothing ? 1 : 0;
            }
            return writing;
        }));
}

// A user pattern replaces exactly the tokens that begin with its key, whatever the context; a
// null key replaces none.
void CheckUser(const std::string& token, const char* key) {
    const std::string braced = "{" + token + "}";
    const Quillet::PatternTokenInfo info = CheckOne(braced, enPatternKind::User, key);
    FUZZ_CHECK(info.effect != enTokenEffect::WritesNothing);
    const std::string text(Quillet::Utility::UserPatternConvert(braced.c_str(), key, "V").View());
    FUZZ_CHECK(text == (info.effect == enTokenEffect::Writes ? "V" : braced));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const std::string token = TokenFromFields(fields);
    const std::vector<Quillet::LoggingEvent> events = EventsFromFields(fields);
    CheckLayout(token, events);
    CheckFileName(token, events);
    const std::string_view key = fields.Text(2);
    CheckUser(token, std::string(key.substr(0, key.find('\0'))).c_str());
    CheckUser(token, nullptr);
    return 0;
}
