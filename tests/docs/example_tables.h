#pragma once

// Reads the example tables of a Markdown document: tables whose last column is headed
// "Output". Every other table is reference text and is left alone.
//
// In a code span, "␣" stands for a blank, "⇥" for a tab and "↵" for a line feed, so that
// blanks at either end of a text stay visible; "\|" is a vertical bar, as Markdown tables
// require. A cell without a code span may hold the word "nothing" (the empty text) or, as a
// value, "null" (a null pointer); "—" or an empty cell gives no code spans at all.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillet_docs {

struct Cell {
    std::string raw;                 // the cell as written, trimmed
    std::vector<std::string> spans;  // its code spans, decoded
};

struct ExampleRow {
    int line = 0;
    std::map<std::string, Cell> cells;  // by column heading
};

struct ExampleTable {
    int line = 0;
    std::string kind;  // the heading of the first column
    std::vector<std::string> columns;
    std::vector<ExampleRow> rows;
};

struct Document {
    std::vector<ExampleTable> tables;
    std::vector<std::string> errors;  // "file:line: what", for rows that cannot be read
};

Document ReadExampleTables(const std::string& path);

// The cell's one text: its single code span, or "" for "nothing". Null for anything else
// (no span, several spans, another word).
std::optional<std::string> TextOf(const Cell& cell);

// True for the cell "null" written without a code span.
bool IsNull(const Cell& cell);

// True for a cell that lists nothing: "—" or empty.
bool IsDash(const Cell& cell);

// A whole decimal number written without a code span.
std::optional<long long> NumberOf(const Cell& cell);

}  // namespace quillet_docs
