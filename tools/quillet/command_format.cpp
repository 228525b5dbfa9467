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
    "  c:X        char, exactly one character\n"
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

}  // namespace

void RunFormat(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed = ParseArguments(arguments, {});
    const std::string formatTemplate(Positional(parsed, 0, "TEMPLATE"));
    std::vector<std::string> texts;
    const std::vector<Quillet::detail::FormatArg> list = ReadArguments(parsed, texts);

    bool cut = false;
    const std::string text = ExpandInGrowingBuffer(
        [&formatTemplate, &list](char* out, int size) {
            Quillet::BufferFormatter formatter{out, out, size};
            return formatter.FormatList(formatTemplate.c_str(), list.data(),
                                        static_cast<int>(list.size()));
        },
        cut);
    output.Line(text);
    if (cut) output.Note("the text was cut at " + std::to_string(text.size()) + " characters");
}

}  // namespace quillet_tool
