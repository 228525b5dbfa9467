// quillet check: what each token of a pattern is to the handlers of its kind, and which
// tokens will write nothing (or, in a file name, stay with their braces).
#include <string>
#include <vector>

#include <quillet/pattern_check.h>

#include "arguments.h"
#include "commands.h"
#include "silent_tokens.h"

namespace quillet_tool {

// The sample rows are plain text set in the column widths that PrintRows starts from (4, 13, 11
// and 12), and the exit codes repeat what RunCheck decides. A change to either has to be made here
// too.
const char* const kCheckHelp =
    "usage: quillet check PATTERN [--kind layout|filename|user KEY]\n"
    "\n"
    "Lists the tokens of PATTERN, one line each: where its \"{\" stands, its family and\n"
    "name, what its tail is to it, and what it writes (or why it writes nothing). The kind is\n"
    "a layout unless given; a user pattern needs its KEY, the name of the tokens to be\n"
    "replaced. A layout is the prefix of a line: the framework appends the message, so no\n"
    "token writes the message or its location.\n"
    "\n"
    "Exit code 0 when every token is known, 1 when at least one will write nothing (or, in a\n"
    "file name, stay in the name with its braces), 2 for bad usage.\n"
    "\n"
    "example: quillet check \"{yyyy}-{MM}-{dd} {levle} {logger}\"\n"
    "  0   {yyyy}       date part  yyyy        the year, four digits\n"
    "  ...\n"
    "  17  {levle}      unknown                writes nothing: no layout token has this name\n"
    "  25  {logger}     event      logger      the logger's name\n"
    "  5 tokens, 1 writing nothing   (exit code 1)\n";

namespace {

// The switch has no default, so a compiler can warn about a family added later. Unknown shares the
// last return with any value outside the list.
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

// A view into `pattern`, not a copy, so the pattern must outlive it. A start beyond the end of the
// pattern makes substr throw.
std::string_view Part(const std::string& pattern, int start, int length) {
    return std::string_view(pattern).substr(static_cast<std::size_t>(start),
                                            static_cast<std::size_t>(length));
}

// Words what the tail is to its token. An empty result means there is nothing to say, and Meaning
// then leaves out the parentheses.
std::string TailNote(const std::string& pattern, const Quillet::PatternTokenInfo& token) {
    const std::string tail(Part(pattern, token.tailStart, token.tailLength));
    switch (token.tail) {
        case Quillet::enTokenTail::FormatSpec: {
            const std::string spec(Part(pattern, token.specStart, token.specLength));
            const std::string note =
                spec.empty() ? "empty format spec" : "format spec '" + spec + "'";
            // The engine reads the spec behind the tail's first ":", wherever it stands.
            if (token.specStart == token.tailStart + 1) return note;
            // Reached when other text precedes the ":" in the tail. With the tail "a:d02" the spec
            // starts two characters into the tail, so the note shows both: format spec 'd02'
            // behind the ':' of tail 'a:d02'.
            return note + " behind the ':' of tail '" + tail + "'";
        }
        case Quillet::enTokenTail::DefaultText:
            return "tail '" + tail + "' without ':' gives the default text";
        case Quillet::enTokenTail::ContextKey:
            return "key '" + tail + "'";
        case Quillet::enTokenTail::Ignored:
            return "tail '" + tail + "' ignored";
        case Quillet::enTokenTail::TooLong:
            return "tail '" + tail + "' longer than 12 characters";
        case Quillet::enTokenTail::Missing:
            return "no key";
        case Quillet::enTokenTail::None:
            break;
    }
    return "";
}

// `start` is the index just behind the "{", so both braces are put back here: in "{yyyy}" the
// token starts at 1 with length 4. An unclosed token gets no "}", so the row shows what the
// pattern really holds.
std::string TokenText(const std::string& pattern, const Quillet::PatternTokenInfo& token) {
    std::string text(1, '{');
    text.append(Part(pattern, token.start, token.length));
    if (token.closed) text.push_back('}');
    return text;
}

std::string Meaning(const std::string& pattern, const Quillet::PatternTokenInfo& token) {
    // Only the two effects that need a warning get a lead-in; for any other the description stands
    // alone.
    std::string meaning = token.effect == Quillet::enTokenEffect::WritesNothing ? "writes nothing: "
                          : token.effect == Quillet::enTokenEffect::KeptWithBraces
                              ? "stays as it stands, braces included: "
                              : "";
    meaning += token.about;
    const std::string tail = TailNote(pattern, token);
    if (!tail.empty()) meaning += " (" + tail + ")";
    if (!token.closed) meaning += " (no closing brace: the token runs to the end)";
    return meaning;
}

// A column as wide as its widest entry and a blank (at least its width as given), so that no
// entry runs into the next.
struct Column {
    std::size_t width;
    // The extra one is the blank between columns: a token of 13 characters widens a 13-wide column
    // to 14, while one of 12 just fits.
    void Fit(std::size_t length) {
        if (length + 1 > width) width = length + 1;
    }
};

void AppendPadded(std::string& line, const std::string& text, const Column& column) {
    line += text;
    // The subtraction is unsigned and would wrap to a huge count for a text wider than the column,
    // so each text must have gone through Fit first.
    line.append(column.width - text.size(), ' ');
}

struct Row {
    std::string offset, token, family, name, meaning;
};

void PrintRows(const std::vector<Row>& rows, Output& output) {
    // Least widths, which keep the columns in the same place for patterns with short entries.
    Column offset{4}, token{13}, family{11}, name{12};
    for (const Row& row : rows) {
        offset.Fit(row.offset.size());
        token.Fit(row.token.size());
        family.Fit(row.family.size());
        name.Fit(row.name.size());
    }
    // A second pass, because the first row can be padded only once the widest entry of all rows is
    // known. The meaning comes last and needs no padding.
    for (const Row& row : rows) {
        std::string line;
        AppendPadded(line, row.offset, offset);
        AppendPadded(line, row.token, token);
        AppendPadded(line, row.family, family);
        AppendPadded(line, row.name, name);
        output.Line(line + row.meaning);
    }
}

// The summary counts what the rows say: the tokens that write nothing and those that come back
// with their braces.
std::string Summary(int count, int nothing, int kept) {
    std::string text = std::to_string(count) + (count == 1 ? " token" : " tokens");
    // Also the answer for a pattern without tokens: "0 tokens, all known".
    if (nothing == 0 && kept == 0) return text + ", all known";
    if (nothing > 0) text += ", " + std::to_string(nothing) + " writing nothing";
    if (kept > 0) text += ", " + std::to_string(kept) + " kept with braces";
    return text;
}

// Fail throws, so the function needs no return after the last comparison.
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
    std::vector<Row> rows;
    int nothing = 0;
    int kept = 0;
    for (const Quillet::PatternTokenInfo& token : tokens) {
        rows.push_back({std::to_string(token.start - 1), TokenText(pattern, token),
                        FamilyName(token.family), token.name, Meaning(pattern, token)});
        nothing += token.effect == Quillet::enTokenEffect::WritesNothing ? 1 : 0;
        kept += token.effect == Quillet::enTokenEffect::KeptWithBraces ? 1 : 0;
    }
    PrintRows(rows, output);
    output.Line(Summary(count, nothing, kept));
    if (kind == Quillet::enPatternKind::FileName) NoteCutFileNamePattern(pattern, output);
    // A user pattern keeps the other tokens by design, for a later expansion.
    if (nothing > 0 || (kept > 0 && kind == Quillet::enPatternKind::FileName)) output.exitCode = 1;
}

}  // namespace quillet_tool
