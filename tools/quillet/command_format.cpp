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
    "  i:NUMBER   int (32-bit signed)\n"
    "  u:NUMBER   unsigned long (32-bit), decimal or 0x...\n"
    "  h:NUMBER   unsigned short (16-bit)\n"
    "  c:X        char, exactly one character\n"
    "  s:TEXT     text\n"
    "\n"
    "example: quillet format \"[{$:d05}] [{$:-6}] [{$:X}]\" i:42 s:abc u:255\n";

namespace {

using Quillet::detail::FormatArg;
using Quillet::detail::GroupSpan;

struct TypedArgument {
    char kind;
    std::string_view text;
};

// Checks every argument before anything is formatted; texts are kept where they lie.
std::vector<Quillet::detail::FormatArg> ReadArguments(const ParsedArguments& parsed,
                                                      std::vector<std::string>& texts) {
    std::vector<TypedArgument> typed;
    for (std::size_t i = 1; i < parsed.positionals.size(); ++i) {
        const std::string_view argument = parsed.positionals[i];
        if (argument.size() < 2 || argument[1] != ':' ||
            std::string_view("iuhcs").find(argument[0]) == std::string_view::npos) {
            Fail("argument '" + std::string(argument) + "' needs a kind: i: u: h: c: or s:");
        }
        typed.push_back({argument[0], argument.substr(2)});
    }
    texts.reserve(typed.size());
    std::vector<Quillet::detail::FormatArg> list;
    for (const TypedArgument& argument : typed) {
        const std::string what = std::string(1, argument.kind) + ":";
        switch (argument.kind) {
            case 'i':
                list.push_back(Quillet::detail::MakeArg(ParseInt(argument.text, what)));
                break;
            case 'u':
                list.push_back(Quillet::detail::MakeArg(
                    static_cast<Quillet::ULong>(ParseUInt32(argument.text, what))));
                break;
            case 'h':
                list.push_back(Quillet::detail::MakeArg(
                    static_cast<unsigned short>(ParseBounded(argument.text, 65535, what))));
                break;
            case 'c':
                if (argument.text.size() != 1) Fail("c: needs exactly one character");
                list.push_back(Quillet::detail::MakeArg(argument.text[0]));
                break;
            default:
                texts.emplace_back(argument.text);
                list.push_back(Quillet::detail::MakeArg(texts.back()));
                break;
        }
    }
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
