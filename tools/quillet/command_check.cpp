// quillet check: what each token of a pattern is to the handlers of its kind, and which
// tokens will write nothing (or, in a file name, stay with their braces).
#include <string>
#include <vector>

#include <quillet/pattern_check.h>

#include "arguments.h"
#include "commands.h"

namespace quillet_tool {

const char* const kCheckHelp =
    "usage: quillet check PATTERN [--kind layout|filename|user KEY]\n"
    "\n"
    "Lists the tokens of PATTERN, one line each: where its \"{\" stands, its family and\n"
    "name, what its tail is to it, and what it writes. The kind is a layout unless given; a\n"
    "user pattern needs its KEY, the name of the tokens to be replaced.\n"
    "\n"
    "Exit code 0 when every token is known, 1 when at least one will write nothing (or, in a\n"
    "file name, stay in the name with its braces), 2 for bad usage.\n"
    "\n"
    "example: quillet check \"{yyyy}-{MM}-{dd} {levle} {logger}\"\n"
    "  0   {yyyy}       date part  yyyy        the year, four digits\n"
    "  ...\n"
    "  17  {levle}      unknown                writes nothing\n"
    "  25  {logger}     event      logger      the logger's name\n"
    "  5 tokens, 1 writing nothing   (exit code 1)\n";

namespace {

const char* FamilyName(Quillet::enTokenFamily family) {
    switch (family) {
        case Quillet::enTokenFamily::Standard:
            return "standard";
        case Quillet::enTokenFamily::Event:
            return "event";
        case Quillet::enTokenFamily::DatePart:
            return "date part";
        case Quillet::enTokenFamily::Fraction:
            return "fraction";
        case Quillet::enTokenFamily::FileName:
            return "file name";
        case Quillet::enTokenFamily::UserKey:
            return "user key";
        case Quillet::enTokenFamily::Unknown:
            break;
    }
    return "unknown";
}

std::string TailNote(const Quillet::PatternTokenInfo& token, std::string_view tail) {
    const std::string text(tail);
    switch (token.tail) {
        case Quillet::enTokenTail::FormatSpec:
            return "format spec '" + text + "'";
        case Quillet::enTokenTail::DefaultText:
            return "tail '" + text + "' without ':' gives the default text";
        case Quillet::enTokenTail::ContextKey:
            return "key '" + text + "'";
        case Quillet::enTokenTail::Ignored:
            return "tail '" + text + "' ignored";
        case Quillet::enTokenTail::TooLong:
            return "tail '" + text + "' longer than 12 characters";
        case Quillet::enTokenTail::Missing:
            return "no key";
        case Quillet::enTokenTail::None:
            break;
    }
    return "";
}

std::string Describe(const std::string& pattern, const Quillet::PatternTokenInfo& token) {
    std::string text(1, '{');
    text.append(pattern, static_cast<std::size_t>(token.start),
                static_cast<std::size_t>(token.length));
    if (token.closed) text.push_back('}');
    std::string meaning = token.effect == Quillet::enTokenEffect::WritesNothing ? "writes nothing"
                          : token.effect == Quillet::enTokenEffect::KeptWithBraces
                              ? "stays as it stands, braces included"
                              : token.about;
    const std::string tail = TailNote(
        token, std::string_view(pattern).substr(static_cast<std::size_t>(token.tailStart),
                                                static_cast<std::size_t>(token.tailLength)));
    if (!tail.empty()) meaning += " (" + tail + ")";
    if (!token.closed) meaning += " (no closing brace: the token runs to the end)";
    char line[96];
    std::snprintf(line, sizeof line, "%-4d%-12s %-10s %-12s", token.start - 1, text.c_str(),
                  FamilyName(token.family), token.name);
    return std::string(line) + meaning;
}

Quillet::enPatternKind ParseKind(std::string_view text) {
    if (text == "layout") return Quillet::enPatternKind::Layout;
    if (text == "filename") return Quillet::enPatternKind::FileName;
    if (text == "user") return Quillet::enPatternKind::User;
    Fail("--kind needs layout, filename or user, not '" + std::string(text) + "'");
}

}  // namespace

void RunCheck(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {"--kind"});
    const std::string pattern(Positional(parsed, 0, "PATTERN"));
    Quillet::enPatternKind kind = Quillet::enPatternKind::Layout;
    for (const Option& option : parsed.options)
        kind = ParseKind(option.value);
    const bool user = kind == Quillet::enPatternKind::User;
    const std::string keyText(user ? Positional(parsed, 1, "KEY") : std::string_view());
    ExpectAtMost(parsed, user ? 2 : 1);

    const int count =
        Quillet::Utility::CheckPattern(pattern.c_str(), kind, keyText.c_str(), nullptr, 0);
    std::vector<Quillet::PatternTokenInfo> tokens(static_cast<std::size_t>(count));
    Quillet::Utility::CheckPattern(pattern.c_str(), kind, keyText.c_str(), tokens.data(), count);
    int lost = 0;
    const bool keptIsLost = kind == Quillet::enPatternKind::FileName;
    for (const Quillet::PatternTokenInfo& token : tokens) {
        output.Line(Describe(pattern, token));
        if (token.effect == Quillet::enTokenEffect::WritesNothing ||
            (keptIsLost && token.effect == Quillet::enTokenEffect::KeptWithBraces)) {
            ++lost;
        }
    }
    output.Line(std::to_string(count) + (count == 1 ? " token, " : " tokens, ") +
                (lost == 0 ? std::string("all known")
                           : std::to_string(lost) + (keptIsLost ? " unknown (kept with braces)"
                                                                : " writing nothing")));
    if (lost > 0) output.exitCode = 1;
}

}  // namespace quillet_tool
