// quillet: try layouts, file-name patterns, levels, user patterns, times, error codes and
// format specs from a shell.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <quillet/version.h>

#include "arguments.h"
#include "commands.h"
#include "tool_pages.h"

namespace quillet_tool {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"layout", "expand a layout over a log event", kLayoutHelp, RunLayout},
        {"filename", "expand a log-file name pattern", kFileNameHelp, RunFileName},
        {"level", "read a level text or number: value, name, letter", kLevelHelp, RunLevel},
        {"user", "replace the tokens of one key in a user pattern", kUserHelp, RunUser},
        {"time", "the local date and time of a moment", kTimeHelp, RunTime},
        {"error", "the text of an error code", kErrorHelp, RunError},
        {"format", "write a format template with typed arguments", kFormatHelp, RunFormat},
        {"check", "list the tokens of a pattern and find those that write nothing", kCheckHelp,
         RunCheck},
        {"demo", "a short tour of what the library does", kDemoHelp, RunDemo},
    };
    return commands;
}

namespace {

constexpr int kWriteError = 1;
constexpr int kBadInput = 2;

std::string ToolHelp() {
    std::string help =
        "usage: quillet COMMAND [ARGUMENTS]\n"
        "       quillet COMMAND --help | -h      (or: quillet help COMMAND)\n"
        "       quillet --version | -V\n"
        "\n"
        "commands:\n";
    for (const Command& command : Commands()) {
        std::string name = command.name;
        name.resize(10, ' ');
        help += "  " + name + command.summary + "\n";
    }
    return help;
}

const Command* Find(std::string_view name) {
    for (const Command& command : Commands()) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

// Every message on stderr starts "quillet: ", and "COMMAND: " follows it once a command is
// known.
void Message(const char* command, std::string_view text) {
    const std::string prefix =
        command == nullptr ? "quillet: " : "quillet: " + std::string(command) + ": ";
    std::fprintf(stderr, "%s%.*s\n", prefix.c_str(), static_cast<int>(text.size()), text.data());
}

int BadInput(const char* command, const std::string& message) {
    Message(command, message);
    return kBadInput;
}

// What a command printed must reach its reader: a refused write (a full disk) is an error.
int Print(const char* command, std::string_view text) {
    if (WriteAll(stdout, text)) return 0;
    const int error = errno;
    Message(command, std::string("cannot write the output: ") +
                         (error != 0 ? std::strerror(error) : "write error"));
    return kWriteError;
}

int PrintVersion(const char* command) {
    return Print(command, std::string("quillet ") + QUILLET_VERSION_STRING + "\n");
}

int Run(const Command& command, const Arguments& arguments) {
    Output output;
    try {
        command.run(arguments, output);
    } catch (const HelpRequest&) {
        return Print(command.name, command.help);
    } catch (const VersionRequest&) {
        return PrintVersion(command.name);
    } catch (const UsageError& error) {
        return BadInput(command.name,
                        error.message + " (see 'quillet " + command.name + " --help')");
    }
    const int result = Print(command.name, output.text);
    for (std::size_t start = 0; start < output.notes.size();) {
        const std::size_t end = output.notes.find('\n', start);
        Message(command.name, std::string_view(output.notes).substr(start, end - start));
        start = end + 1;
    }
    // A failed write (1) is reported over the command's own finding.
    return result != 0 ? result : output.exitCode;
}

// "quillet help" alone is the tool's help; "quillet help COMMAND" that of the command.
int RunHelp(const char* const* first, const char* const* last) {
    if (first == last) return Print(nullptr, ToolHelp());
    const Command* command = Find(*first);
    if (command == nullptr) {
        return BadInput("help",
                        "unknown command '" + std::string(*first) + "' (see 'quillet --help')");
    }
    if (first + 1 != last) {
        return BadInput("help", "unexpected argument '" + std::string(first[1]) + "'");
    }
    return Print(command->name, command->help);
}

}  // namespace

}  // namespace quillet_tool

int main(int argc, char** argv) {
    using namespace quillet_tool;
    if (argc < 2) return BadInput(nullptr, "missing command (see 'quillet --help')");
    const std::string_view first = argv[1];
    if (first == "help") return RunHelp(argv + 2, argv + argc);
    const bool asksForHelp = first == "--help" || first == "-h";
    const bool asksForVersion = first == "--version" || first == "-V";
    if ((asksForHelp || asksForVersion) && argc > 2) {
        return BadInput(nullptr, "unexpected argument '" + std::string(argv[2]) + "'");
    }
    if (asksForHelp) return Print(nullptr, ToolHelp());
    if (asksForVersion) return PrintVersion(nullptr);
    // For the build, which installs them: the manual page and the bash completion.
    if (first == "--man-page") return Print(nullptr, ManPage());
    if (first == "--bash-completion") return Print(nullptr, BashCompletion());
    if (first.size() > 1 && first[0] == '-') {
        return BadInput(nullptr,
                        "unknown option '" + std::string(first) + "' (see 'quillet --help')");
    }
    const Command* command = Find(first);
    if (command == nullptr) {
        return BadInput(nullptr,
                        "unknown command '" + std::string(first) + "' (see 'quillet --help')");
    }
    const Arguments arguments(argv + 2, argv + argc);
    return Run(*command, arguments);
}
