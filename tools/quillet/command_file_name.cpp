// quillet filename: a log-file name pattern expanded into a path.
#include <optional>
#include <string>

#include <quillet/file_name.h>

#include "arguments.h"
#include "commands.h"
#include "context_options.h"
#include "silent_tokens.h"

namespace quillet_tool {

const char* const kFileNameHelp =
    "usage: quillet filename PATTERN [options]\n"
    "\n"
    "Expands a log-file name pattern for a moment (default now) into the normalised path the\n"
    "library would open; a relative path lies in this program's directory. A backslash stands\n"
    "for the directory separator. Each token that writes nothing, or stays in the name with\n"
    "its braces, is named on stderr, and so is a pattern or a path cut at the library's limits.\n"
    "\n"
    "  --time SECONDS|now  the moment in seconds since 1970 (default "
    "now)\n" QUILLET_TOOL_CONTEXT_OPTIONS_HELP
    "\n"
    "example: quillet filename \"logs\\\\{MDC:user}.{yyyy}{MM}{dd}.log\" --mdc user=alice\n";

namespace {

// The expansion of a file-name pattern holds at most 259 characters (in UTF-8), and the
// normalisation keeps at most 260 of the directory and 260 of the name.
constexpr std::size_t kExpansionLimit = 259;
constexpr std::size_t kPartLimit = 260;

// Whether the path may have been cut at one of those limits. The expansion is the path without
// the executable's directory in front of it (as the empty pattern gives that directory).
bool MayBeCut(const std::wstring_view path) {
    const std::wstring_view anchor(Quillet::Utility::PatternToFileName(""));
    const std::wstring_view expansion =
        path.starts_with(anchor) ? path.substr(anchor.size()) : path;
    const std::size_t separator = path.find_last_of(L"\\/");
    const std::size_t nameStart = separator == std::wstring_view::npos ? 0 : separator + 1;
    return ToUtf8(expansion).size() >= kExpansionLimit || path.size() - nameStart >= kPartLimit ||
           nameStart >= kPartLimit;
}

}  // namespace

void RunFileName(const Arguments& arguments, Output& output) {
    const ParsedArguments parsed =
        ParseArguments(arguments, {"--time", kMdcOption, kNdcOption, kGlobalOption});
    const std::string pattern(Positional(parsed, 0, "PATTERN"));
    ExpectAtMost(parsed, 1);
    std::optional<Quillet::Int64> moment;
    ContextOptions context;
    for (const Option& option : parsed.options) {
        if (!context.Take(option)) moment = ParseMoment(option.value, option.name);
    }
    context.Fill();

    const Brontal::Utility::String::WString path =
        moment ? Quillet::Utility::PatternToFileName(pattern.c_str(), &*moment)
               : Quillet::Utility::PatternToFileName(pattern.c_str());
    output.Line(ToUtf8(std::wstring_view(path)));
    NoteSilentTokens(pattern, Quillet::enPatternKind::FileName, nullptr, output);
    NoteCutFileNamePattern(pattern, output);
    if (MayBeCut(std::wstring_view(path))) {
        output.Note(
            "the path reached the library's limit of 259 characters for an expansion "
            "(260 for a directory or a name) and may be cut");
    }
}

}  // namespace quillet_tool
