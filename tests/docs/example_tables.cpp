/*
 * Turns the pipe tables of a Markdown file into rows of cells and says what a single cell means.
 * The file is loaded line by line, each run of lines starting with a bar is tried as a table, and
 * its rows are split into cells whose code spans are decoded. Tables and error messages gather in
 * one Document, so a bad row or cell is reported while reading goes on. The functions at the end
 * work on finished cells and read the raw text only where the spans don't settle the answer.
 */
#include "example_tables.h"

#include <charconv>
#include <fstream>
#include <string_view>

namespace quillet_docs {

namespace {

constexpr std::string_view kBlankMarker = "\xE2\x90\xA3";     // U+2423 OPEN BOX
constexpr std::string_view kTabMarker = "\xE2\x87\xA5";       // U+21E5
constexpr std::string_view kLineFeedMarker = "\xE2\x86\xB5";  // U+21B5
constexpr std::string_view kNoneMarker = "\xE2\x80\x94";      // U+2014 EM DASH

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // The file is read in binary mode, so a line ending in CR LF still carries its CR here.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// "*nothing*" and "_nothing_" read as "nothing".
std::string_view WithoutEmphasis(std::string_view text) {
    // Peels one matching pair per pass, so "**Output**" becomes "*Output*" and then "Output". The
    // size check keeps a lone "*" as it is.
    while (text.size() >= 2 && (text.front() == '*' || text.front() == '_') &&
           text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

std::string Decode(std::string_view span) {
    std::string text;
    // Each branch advances the index by what it consumed: three bytes for a marker, two for an
    // escaped bar, one for anything else.
    for (std::size_t i = 0; i < span.size();) {
        const std::string_view rest = span.substr(i);
        if (rest.starts_with(kBlankMarker)) {
            text += ' ';
            i += kBlankMarker.size();
        } else if (rest.starts_with(kTabMarker)) {
            text += '\t';
            i += kTabMarker.size();
        } else if (rest.starts_with(kLineFeedMarker)) {
            text += '\n';
            i += kLineFeedMarker.size();
        } else if (rest.starts_with("\\|")) {
            text += '|';
            i += 2;
        } else {
            text += span[i++];
        }
    }
    return text;
}

// Splits "| a | b |" at the bars that are not escaped.
std::vector<std::string_view> SplitRow(std::string_view line) {
    line = Trim(line);
    if (line.starts_with('|')) line.remove_prefix(1);
    // A final "\|" is cell text, not the closing bar of the row, so it stays.
    if (line.ends_with('|') && !line.ends_with("\\|")) line.remove_suffix(1);
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // Steps over the escaped character, so "a \| b | c" splits into "a \| b" and "c". The
        // backslash stays in the cell; Decode drops it inside a code span.
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        } else if (line[i] == '|') {
            cells.push_back(Trim(line.substr(start, i - start)));
            start = i + 1;
        }
    }
    // The text behind the last bar is a cell too, so the result has at least one element, even for
    // an empty line.
    cells.push_back(Trim(line.substr(start)));
    return cells;
}

bool IsSeparatorRow(std::string_view line) {
    line = Trim(line);
    if (!line.starts_with('|')) return false;
    return line.find_first_not_of("|-: ") == std::string_view::npos;
}

bool IsTableRow(std::string_view line) {
    return Trim(line).starts_with('|');
}

// The code spans of a cell; false when a backtick is left open or a span begins or ends with
// a plain blank.
bool ReadSpans(std::string_view cell, std::vector<std::string>& spans) {
    // Each pass cuts the cell behind the closing backtick, so the search restarts in unread text.
    // Spans decoded before a failure stay in the vector.
    for (std::size_t open = cell.find('`'); open != std::string_view::npos; open = cell.find('`')) {
        const std::size_t close = cell.find('`', open + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view span = cell.substr(open + 1, close - open - 1);
        // Markdown drops a blank at either end of a code span: it must be written as a marker.
        if (span.starts_with(' ') || span.ends_with(' ')) return false;
        spans.push_back(Decode(span));
        cell.remove_prefix(close + 1);
    }
    return true;
}

class Reader {
  public:
    explicit Reader(std::string path) : m_path(std::move(path)) {}

    Document Read() {
        std::ifstream file(m_path, std::ios::binary);
        if (!file) {
            m_document.errors.push_back(m_path + ": cannot be read");
            return m_document;
        }
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        for (std::size_t i = 0; i < lines.size();) {
            // ReadTable consumes at least the line it is given, so the loop moves forward on
            // either path.
            i = IsTableRow(lines[i]) ? ReadTable(lines, i) : i + 1;
        }
        return m_document;
    }

  private:
    std::string At(std::size_t index) const {
        return m_path + ":" + std::to_string(index + 1) + ": ";
    }

    // Reads the table that begins at `first`; returns the index behind it.
    std::size_t ReadTable(const std::vector<std::string>& lines, std::size_t first) {
        std::size_t end = first;
        while (end < lines.size() && IsTableRow(lines[end]))
            ++end;
        // A table needs a heading row and a separator row. Returning the end of the run skips all
        // of it, so its later lines aren't tried as headings.
        if (end - first < 2 || !IsSeparatorRow(lines[first + 1])) return end;

        ExampleTable table;
        table.line = static_cast<int>(first + 1);
        for (std::string_view heading : SplitRow(lines[first]))
            table.columns.emplace_back(WithoutEmphasis(heading));
        // Headings are compared without emphasis, so "**Output**" counts as well.
        if (table.columns.size() < 2 || table.columns.back() != "Output") return end;
        table.kind = table.columns.front();

        for (std::size_t i = first + 2; i < end; ++i) {
            const std::vector<std::string_view> cells = SplitRow(lines[i]);
            if (cells.size() != table.columns.size()) {
                m_document.errors.push_back(At(i) + "the row has " + std::to_string(cells.size()) +
                                            " cells, the table " +
                                            std::to_string(table.columns.size()));
                // Cells are stored by heading, which needs one cell for each column; a row of
                // another width is left out and the next one is read.
                continue;
            }
            ExampleRow row;
            row.line = static_cast<int>(i + 1);
            for (std::size_t c = 0; c < cells.size(); ++c) {
                Cell cell;
                cell.raw = std::string(cells[c]);
                // After the error the cell is still stored, with the spans read so far, and the
                // row is kept.
                if (!ReadSpans(cells[c], cell.spans)) {
                    m_document.errors.push_back(
                        At(i) + "a code span is left open or has a plain blank at an end");
                }
                row.cells[table.columns[c]] = std::move(cell);
            }
            table.rows.push_back(std::move(row));
        }
        m_document.tables.push_back(std::move(table));
        return end;
    }

    std::string m_path;
    Document m_document;
};

}  // namespace

Document ReadExampleTables(const std::string& path) {
    return Reader(path).Read();
}

std::optional<std::string> TextOf(const Cell& cell) {
    if (cell.spans.size() == 1) return cell.spans.front();
    // The empty string is a real answer here, distinct from the nullopt that means the cell has no
    // single text.
    if (cell.spans.empty() && WithoutEmphasis(cell.raw) == "nothing") return std::string();
    return std::nullopt;
}

bool IsNull(const Cell& cell) {
    return cell.spans.empty() && WithoutEmphasis(cell.raw) == "null";
}

std::optional<long long> NumberOf(const Cell& cell) {
    const std::string_view text = cell.raw;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole cell must be consumed: "-5" gives -5, while "12 ms", "+5", a number in backticks
    // or one too large for long long gives nullopt.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool IsDash(const Cell& cell) {
    return cell.spans.empty() && (cell.raw.empty() || cell.raw == kNoneMarker);
}

}  // namespace quillet_docs
