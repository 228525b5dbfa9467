// quillet format: a format template written with typed arguments, to try a format spec.
#include <string>
#include <string_view>
#include <vector>

#include <quillet/buffer_formatter.h>

#include "arguments.h"
#include "commands.h"

namespace quillet_tool {

const char* const kFormatHelp =
    "usage: quillet format TEMPLATE [ARG...]\n"
    "\n"
    "Writes TEMPLATE with the formatting engine. Placeholders: {$} takes the next argument,\n"
    "{N} argument N; a \":\" and a format spec may follow (d u x X c f with up to three width\n"
    "digits for numbers, [-|+]WIDTH for texts). Each ARG names its kind:\n"
    "\n"
    "  i:NUMBER     int (32-bit signed)\n"
    "  u:NUMBER     unsigned long (32-bit), decimal or 0x...\n"
    "  h:NUMBER     unsigned short (16-bit)\n"
    "  ll:NUMBER    long long (64-bit signed)\n"
    "  ull:NUMBER   unsigned long long (64-bit), decimal or 0x...\n"
    "  c:X          char: one character, or a byte written 0xHH (c:0xE9)\n"
    "  s:TEXT       text\n"
    "\n"
    "example: quillet format \"[{$:d05}] [{$:-6}] [{$:X}]\" i:42 s:abc u:255\n";

namespace {

using Quillet::detail::FormatArg;
using Quillet::detail::GroupSpan;
using Quillet::detail::MakeArg;

struct TypedArgument {
    std::string_view kind;
    std::string_view text;
};

// "KIND:TEXT" with a kind that the tool knows.
TypedArgument SplitKind(std::string_view argument) {
    const std::size_t colon = argument.find(':');
    const std::string_view kind = argument.substr(0, colon);
    for (const std::string_view known : {"i", "u", "h", "ll", "ull", "c", "s"}) {
        if (colon != std::string_view::npos && kind == known)
            return {kind, argument.substr(colon + 1)};
    }
    Fail("argument '" + std::string(argument) + "' needs a kind: i: u: h: ll: ull: c: or s:");
}

// Texts are kept in `texts`, which holds room for all of them, so that none moves.
FormatArg ReadArgument(const TypedArgument& argument, std::vector<std::string>& texts) {
    const std::string what = std::string(argument.kind) + ":";
    if (argument.kind == "i") return MakeArg(ParseInt(argument.text, what));
    if (argument.kind == "u")
        return MakeArg(static_cast<Quillet::ULong>(ParseUInt32(argument.text, what)));
    if (argument.kind == "h")
        return MakeArg(static_cast<unsigned short>(ParseBounded(argument.text, 65535, what)));
    if (argument.kind == "ll")
        return MakeArg(static_cast<long long>(ParseInt64(argument.text, what)));
    if (argument.kind == "ull")
        return MakeArg(static_cast<unsigned long long>(ParseUInt64(argument.text, what)));
    if (argument.kind == "c") return MakeArg(ParseChar(argument.text, what));
    texts.emplace_back(argument.text);
    return MakeArg(texts.back());
}

// Checks every argument before anything is formatted.
std::vector<FormatArg> ReadArguments(const ParsedArguments& parsed,
                                     std::vector<std::string>& texts) {
    std::vector<TypedArgument> typed;
    for (std::size_t i = 1; i < parsed.positionals.size(); ++i)
        typed.push_back(SplitKind(parsed.positionals[i]));
    texts.reserve(typed.size());
    std::vector<FormatArg> list;
    for (const TypedArgument& argument : typed)
        list.push_back(ReadArgument(argument, texts));
    return list;
}

// A group runs from a "{" to the first "}" after it, or to the end.
struct Group {
    std::size_t open;
    std::size_t end;
};

std::vector<Group> FindGroups(const std::string& formatTemplate) {
    std::vector<Group> groups;
    for (std::size_t open = formatTemplate.find('{'); open != std::string::npos;) {
        const std::size_t close = formatTemplate.find('}', open);
        const std::size_t end = close == std::string::npos ? formatTemplate.size() : close + 1;
        groups.push_back({open, end});
        open = formatTemplate.find('{', end);
    }
    return groups;
}

struct Expansion {
    std::string text;
    std::vector<GroupSpan> spans;  // where each group's text lies in `text`
    bool cut = false;
};

// One pass of the engine, which tells where each group's text lies: the notes below need no
// second expansion.
Expansion Expand(const std::string& formatTemplate, const std::vector<FormatArg>& list,
                 std::size_t groupCount) {
    Expansion expansion;
    expansion.spans.resize(groupCount);
    expansion.text = ExpandInGrowingBuffer(
        [&](char* out, int size) {
            Quillet::BufferFormatter formatter{out, out, size};
            return formatter.FormatListWithSpans(
                formatTemplate.c_str(), list.data(), static_cast<int>(list.size()),
                expansion.spans.data(), static_cast<int>(expansion.spans.size()));
        },
        expansion.cut);
    return expansion;
}

// Names each placeholder that wrote nothing (no argument left for it, a spec the engine does
// not know, a group it drops); one that the cut of the text left empty is not named.
void NoteSilentPlaceholders(const std::string& formatTemplate, const std::vector<Group>& groups,
                            const Expansion& expansion, Output& output) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const GroupSpan& span = expansion.spans[i];
        const bool reachedTheCut =
            expansion.cut && static_cast<std::size_t>(span.end) >= expansion.text.size();
        if (span.end != span.begin || reachedTheCut) continue;
        output.Note("placeholder " + std::to_string(i + 1) + " '" +
                    formatTemplate.substr(groups[i].open, groups[i].end - groups[i].open) +
                    "' wrote nothing (no argument left for it, or a spec or group the "
                    "engine does not use)");
    }
}

}  // namespace

void RunFormat(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    const std::string formatTemplate(Positional(parsed, 0, "TEMPLATE"));
    std::vector<std::string> texts;
    const std::vector<FormatArg> list = ReadArguments(parsed, texts);

    const std::vector<Group> groups = FindGroups(formatTemplate);
    const Expansion expansion = Expand(formatTemplate, list, groups.size());
    output.Line(expansion.text);
    if (expansion.cut) {
        output.Note("the text was cut at " + std::to_string(expansion.text.size()) + " characters");
    }
    NoteSilentPlaceholders(formatTemplate, groups, expansion, output);
}

}  // namespace quillet_tool
