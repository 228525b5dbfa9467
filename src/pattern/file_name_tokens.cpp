#include <cstring>
#include <string>
#include <string_view>

#include "format/bounded_out.h"
#include "pattern/file_name_tokens.h"
#include "platform/os.h"
#include "startup/module.h"
#include "startup/module_path.h"

// The file-name tokens' writers and the rule that makes a value one name of a path.
namespace Quillet::Tokens {

namespace {

constexpr int kSystemTextSize = 260;  // the system calls' buffers, NUL included
constexpr int kBaseNameSize = 256;

// The executable's base name, by the same rule that names the diagnostic log file, so that a
// host "my.tool" gives "my.tool" in both. Empty when the path or the name exceeds its buffer.
std::string_view ExecutableBaseName(std::string_view path) noexcept {
    if (path.size() >= static_cast<std::size_t>(kSystemTextSize)) return {};
    const std::string_view name = Startup::ExecutableBaseName(path);
    if (name.size() >= static_cast<std::size_t>(kBaseNameSize)) return {};
    return name;
}

// The expansion is read as UTF-8, while the system gives its texts in the process code page:
// convert them, so that a directory whose name has letters beyond ASCII keeps them. A text
// whose conversion does not fit writes nothing.
void WriteSystemText(detail::BoundedOut& out, std::string_view text) {
    char utf8[kSystemTextSize * 3];
    const int length = static_cast<int>(text.size());
    if (os::ProcessCodePageToUtf8(text.data(), length, utf8, sizeof utf8) <= 0) return;
    out.Put(utf8, std::strlen(utf8));  // up to a NUL in the text, as the engine reads it
}

// Temp and HomePath: a value that is unknown or needs more than the buffer writes nothing.
void WriteSystemDirectory(detail::BoundedOut& out, int (*read)(char*, int) noexcept) {
    char buffer[kSystemTextSize] = {};
    const int length = read(buffer, kSystemTextSize);
    if (length <= 0) return;
    WriteSystemText(out, std::string_view(buffer, static_cast<std::size_t>(length)));
}

}  // namespace

void WriteProcessName(detail::BoundedOut& out, const TokenSpec&, const TokenSource&) {
    const std::string path = os::ExecutablePath();
    WriteSystemText(out, ExecutableBaseName(path));
}

void WriteTemp(detail::BoundedOut& out, const TokenSpec&, const TokenSource&) {
    WriteSystemDirectory(out, os::TempDirectory);
}

void WriteHomePath(detail::BoundedOut& out, const TokenSpec&, const TokenSource&) {
    WriteSystemDirectory(out, os::HomeDirectory);
}

// Like the system's other texts, a directory that needs more than the buffer writes nothing:
// a cut directory would name another one.
void WriteAppPath(detail::BoundedOut& out, const TokenSpec&, const TokenSource&) {
    const std::string_view directory(gModuleDirectory);
    if (directory.size() >= static_cast<std::size_t>(kSystemTextSize)) return;
    WriteSystemText(out, directory);
}

namespace {

// What the path keeps of a value: a character below 0x20 ends the part of the path that it
// stands in (a NUL ends the whole path), so only the characters before it can form a name.
int KeptLength(const char* text, int length) noexcept {
    int kept = 0;
    while (kept < length && static_cast<unsigned char>(text[kept]) >= 0x20)
        ++kept;
    return kept;
}

bool DotsAndBlanksOnly(const char* text, int length) noexcept {
    for (int i = 0; i < length; ++i) {
        if (text[i] != '.' && text[i] != ' ') return false;
    }
    return true;
}

}  // namespace

// Separators and colons become "_", so that the value can neither root the path nor choose a
// drive; a value whose kept characters are dots alone has them become as many "_", so that
// it cannot climb. Blanks count with the dots: they are a width's padding, and Windows drops
// them from the end of a name.
void MakeOneName(char* text, int length) noexcept {
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\\' || text[i] == '/' || text[i] == ':') text[i] = '_';
    }
    const int kept = KeptLength(text, length);
    if (!DotsAndBlanksOnly(text, kept)) return;
    for (int i = 0; i < kept; ++i) {
        if (text[i] == '.') text[i] = '_';
    }
}

}  // namespace Quillet::Tokens
