#include "output.h"

#include <vector>

namespace quillet_tool {

void Output::Line(std::string_view line) {
    text.append(line);
    text.push_back('\n');
}

void Output::Note(std::string_view note) {
    notes.append(note);
    notes.push_back('\n');
}

bool WriteAll(std::FILE* stream, std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    return std::fflush(stream) == 0 && written && std::ferror(stream) == 0;
}

std::string ExpandInGrowingBuffer(const std::function<int(char*, int)>& fill, bool& cut) {
    constexpr int kFirstSize = 1024;
    constexpr int kLargestSize = 1 << 24;
    std::vector<char> buffer;
    for (int size = kFirstSize;; size *= 2) {
        buffer.assign(static_cast<std::size_t>(size), '\0');
        const int length = fill(buffer.data(), size);
        // A text that fills the buffer to its last byte may have been cut: try a larger one.
        cut = length >= size - 1;
        if (!cut || size >= kLargestSize)
            return std::string(buffer.data(), static_cast<std::size_t>(length));
    }
}

namespace {

void AppendCodePoint(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if (IsHighSurrogate(c) && i + 1 < text.size() &&
            IsLowSurrogate(static_cast<char32_t>(text[i + 1]))) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || c > 0x10FFFF) {
            c = 0xFFFD;
        }
        AppendCodePoint(out, c);
    }
    return out;
}

}  // namespace quillet_tool
