// quillet: try layouts, file-name patterns, levels, user patterns, times, error codes and
// format specs from a shell.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <quillet/version.h>

#include "arguments.h"
#include "commands.h"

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

constexpr int kBadInput = 2;

std::string ToolHelp() {
    std::string help =
        "usage: quillet COMMAND [ARGUMENTS]\n"
        "       quillet COMMAND --help\n"
        "       quillet --version\n"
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

int BadInput(const std::string& message) {
    std::fprintf(stderr, "quillet: %s\n", message.c_str());
    return kBadInput;
}

int Run(const Command& command, const Arguments& arguments) {
    if (AsksForHelp(arguments)) {
        std::fputs(command.help, stdout);
        return 0;
    }
    Output output;
    try {
        command.run(arguments, output);
    } catch (const UsageError& error) {
        return BadInput(std::string(command.name) + ": " + error.message + " (see 'quillet " +
                        command.name + " --help')");
    }
    std::fwrite(output.text.data(), 1, output.text.size(), stdout);
    for (std::size_t start = 0; start < output.notes.size();) {
        const std::size_t end = output.notes.find('\n', start);
        std::fprintf(stderr, "quillet %s: %s\n", command.name,
                     output.notes.substr(start, end - start).c_str());
        start = end + 1;
    }
    return output.exitCode;
}

}  // namespace

}  // namespace quillet_tool

int main(int argc, char** argv) {
    using namespace quillet_tool;
    if (argc < 2) return BadInput("missing command (see 'quillet --help')");
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        std::fputs(ToolHelp().c_str(), stdout);
        return 0;
    }
    if (first == "--version") {
        std::printf("quillet %s\n", QUILLET_VERSION_STRING);
        return 0;
    }
    const Command* command = Find(first);
    if (command == nullptr) {
        return BadInput("unknown command '" + std::string(first) + "' (see 'quillet --help')");
    }
    const Arguments arguments(argv + 2, argv + argc);
    return Run(*command, arguments);
}
