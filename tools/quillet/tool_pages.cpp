// The tool's manual page and shell completion, made from the same table and help texts that
// `quillet --help` and `quillet help COMMAND` print.
#include "tool_pages.h"

#include <algorithm>
#include <cctype>

#include <quillet/version.h>

#include "commands.h"

namespace quillet_tool {

namespace {

// Builds a roff page and a bash script as strings, each by its own walk over the command table.
// The page sends every summary and help text through the roff helpers, while the script scans the
// same help texts for long options and makes one case branch per command. No state is kept between
// calls, and both results are returned to the caller rather than printed.
bool IsOptionCharacter(char c) {
    // The cast matters where char is signed: a byte of a UTF-8 character would be negative, which
    // isalnum does not accept.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-';
}

// One line of text as roff shows it: a backslash and a minus sign escaped, and a line that
// would read as a request kept as text.
std::string RoffLine(std::string_view line) {
    std::string out;
    // Roff takes a leading dot or quote as the start of a request. The zero-width \& ahead of it
    // prints nothing but moves it off the first column, so ".nf" becomes "\&.nf".
    if (!line.empty() && (line.front() == '.' || line.front() == '\'')) out += "\\&";
    for (const char c : line) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    return out;
}

// A block of text kept as it is laid out (the help texts line up their columns).
std::string RoffVerbatim(std::string_view text) {
    std::string out = ".nf\n";
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline ends at the text's end. A final newline adds no empty
        // line, since start then equals the size and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        out += RoffLine(text.substr(start, end - start)) + "\n";
        start = end + 1;
    }
    return out + ".fi\n";
}

}  // namespace

std::vector<std::string> OptionsOf(std::string_view help) {
    std::vector<std::string> options;
    for (std::size_t at = help.find("--"); at != std::string_view::npos;
         at = help.find("--", at + 2)) {
        // The search resumes two characters on, so it can land inside a name already read: in
        // "--dry--run" the second "--" follows a "y" and is skipped.
        const bool startsWord = at == 0 || !IsOptionCharacter(help[at - 1]);
        std::size_t end = at + 2;
        while (end < help.size() && IsOptionCharacter(help[end]))
            ++end;
        // The test for an empty name must come before the isalpha test, as help[at + 2] lies past
        // the end when the text closes with "--". Rules such as "-----" fail the isalpha test.
        if (!startsWord || end == at + 2 || !std::isalpha(static_cast<unsigned char>(help[at + 2])))
            continue;
        std::string option(help.substr(at, end - at));
        if (std::find(options.begin(), options.end(), option) == options.end())
            options.push_back(option);
    }
    return options;
}

std::string ManPage() {
    // This text is already roff, with its minus signs escaped by hand, so it must not pass through
    // RoffLine. The version macro has to be a string literal to join its neighbours.
    std::string page = ".TH QUILLET 1 \"\" \"quillet " QUILLET_VERSION_STRING
                       "\" \"User Commands\"\n"
                       ".SH NAME\n"
                       "quillet \\- try layouts, file names, levels and format specs of the "
                       "Quillet utility library\n"
                       ".SH SYNOPSIS\n"
                       ".B quillet\n.I COMMAND\n[\\fIARGUMENTS\\fR]\n.br\n"
                       ".B quillet\n.I COMMAND\n\\fB\\-\\-help\\fR\n.br\n"
                       ".B quillet help\n.I COMMAND\n.br\n"
                       ".B quillet \\-\\-version\n"
                       ".SH DESCRIPTION\n"
                       "Each command runs the library on what it is given and prints the "
                       "result. Bad input gets a one\\-line message on stderr and exit code 2; "
                       "output that cannot be written gives exit code 1.\n"
                       ".SH COMMANDS\n";
    for (const Command& command : Commands()) {
        // The full stop is added here, so a summary should come without one.
        page += ".SS " + std::string(command.name) + "\n" + RoffLine(command.summary) + ".\n" +
                RoffVerbatim(command.help);
    }
    page +=
        ".SH OPTIONS\n"
        ".TP\n.BR \\-h \", \" \\-\\-help\nList the commands, or, after a command, say what "
        "it takes.\n"
        ".TP\n.BR \\-V \", \" \\-\\-version\nName the version.\n"
        ".SH EXIT STATUS\n"
        "0 on success; 1 when the command found what it reports (a token that writes "
        "nothing, a text that names no level) or the output could not be written; 2 for "
        "bad input.\n";
    return page;
}

std::string BashCompletion() {
    std::string names;
    std::string cases;
    for (const Command& command : Commands()) {
        names += std::string(names.empty() ? "" : " ") + command.name;
        // Seeded so that every command offers --help even if its help text does not name it; the
        // loop skips it to avoid a duplicate.
        std::string options = "--help";
        for (const std::string& option : OptionsOf(command.help)) {
            if (option != "--help") options += " " + option;
        }
        cases += "        " + std::string(command.name) + ") options=\"" + options + "\" ;;\n";
    }
    // Word 1 completes to a command name. Later words need the case to set options first, and
    // complete only when they start with a dash. The "--" before $current keeps compgen from
    // reading a typed "--l" as its own option.
    return "# bash completion of quillet, written by the tool from its own command table\n"
           "_quillet() {\n"
           "    local current=${COMP_WORDS[COMP_CWORD]} options\n"
           "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
           "        COMPREPLY=($(compgen -W \"" +
           names +
           " help --help --version\" -- \"$current\"))\n"
           "        return\n"
           "    fi\n"
           "    case ${COMP_WORDS[1]} in\n"
           "        help) [ \"$COMP_CWORD\" -eq 2 ] && COMPREPLY=($(compgen -W \"" +
           names + "\" -- \"$current\")); return ;;\n" + cases +
           "        *) return ;;\n"
           "    esac\n"
           "    if [[ $current == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$current\"))\n"
           "    fi\n"
           "}\n"
           "complete -F _quillet quillet\n";
}

}  // namespace quillet_tool
