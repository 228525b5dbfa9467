// quillet format: a format template written with typed arguments, to try a format spec.
#include <string>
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
    "  c:X        char: one character, or a byte written 0xHH (c:0xE9)\n"
    "  s:TEXT     text\n"
    "\n"
    "example: quillet format \"[{$:d05}] [{$:-6}] [{$:X}]\" i:42 s:abc u:255\n";

namespace {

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
                list.push_back(Quillet::detail::MakeArg(ParseChar(argument.text, what)));
                break;
            default:
                texts.emplace_back(argument.text);
                list.push_back(Quillet::detail::MakeArg(texts.back()));
                break;
        }
    }
    return list;
}

std::string Expand(const std::string& formatTemplate,
                   const std::vector<Quillet::detail::FormatArg>& list, bool& cut) {
    return ExpandInGrowingBuffer(
        [&formatTemplate, &list](char* out, int size) {
            Quillet::BufferFormatter formatter{out, out, size};
            return formatter.FormatList(formatTemplate.c_str(), list.data(),
                                        static_cast<int>(list.size()));
        },
        cut);
}

// Names each placeholder that wrote nothing (no argument left for it, a spec the engine does
// not know, a group it drops). A group runs from a "{" to the first "}" (or the end) and reads
// only what came before it, so the text it adds is that of the template up to its end less
// that of the template before it.
void NoteSilentPlaceholders(const std::string& formatTemplate,
                            const std::vector<Quillet::detail::FormatArg>& list, Output& output) {
    int number = 0;
    for (std::size_t open = formatTemplate.find('{'); open != std::string::npos;
         open = formatTemplate.find('{', open + 1)) {
        const std::size_t close = formatTemplate.find('}', open);
        const std::size_t end = close == std::string::npos ? formatTemplate.size() : close + 1;
        ++number;
        bool cut = false;
        const std::size_t before = Expand(formatTemplate.substr(0, open), list, cut).size();
        const std::size_t after = Expand(formatTemplate.substr(0, end), list, cut).size();
        if (after == before && !cut) {
            output.Note("placeholder " + std::to_string(number) + " '" +
                        formatTemplate.substr(open, end - open) +
                        "' wrote nothing (no argument left for it, or a spec or group the "
                        "engine does not use)");
        }
        if (close == std::string::npos) break;
        open = close;
    }
}

}  // namespace

void RunFormat(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    const std::string formatTemplate(Positional(parsed, 0, "TEMPLATE"));
    std::vector<std::string> texts;
    const std::vector<Quillet::detail::FormatArg> list = ReadArguments(parsed, texts);

    bool cut = false;
    const std::string text = Expand(formatTemplate, list, cut);
    output.Line(text);
    if (cut) output.Note("the text was cut at " + std::to_string(text.size()) + " characters");
    NoteSilentPlaceholders(formatTemplate, list, output);
}

}  // namespace quillet_tool
