#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace quillet_tool {

// What a subcommand produces. The dispatcher prints it only when the subcommand succeeded,
// so bad input never leaves partial output behind.
struct Output {
    std::string text;   // stdout
    std::string notes;  // stderr, one line each

    void Line(std::string_view line);
    void Note(std::string_view note);
};

// Writes the text and flushes the stream; false when the stream refused any of it (a full
// disk, a closed pipe), with errno telling why.
bool WriteAll(std::FILE* stream, std::string_view text);

// Runs `fill` (which writes into a buffer of the given size and returns the characters
// written) with ever larger buffers until the text ends before the buffer does. Past the
// largest buffer the text is returned as it was cut, and `cut` says so.
std::string ExpandInGrowingBuffer(const std::function<int(char*, int)>& fill, bool& cut);

// UTF-8 of a wide text (UTF-16 or UTF-32, as wchar_t is wide).
std::string ToUtf8(std::wstring_view text);

}  // namespace quillet_tool
