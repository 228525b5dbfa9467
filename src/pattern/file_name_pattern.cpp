#include <cstring>
#include <string>
#include <string_view>

#include "format/bounded_out.h"
#include "pattern/date_part_tokens.h"
#include "pattern/file_name_tokens.h"
#include "pattern/handler_families.h"
#include "pattern/standard_tokens.h"
#include "platform/os.h"
#include "quillet/buffer_formatter.h"
#include "quillet/file_name.h"
#include "quillet/pattern.h"
#include "startup/module.h"
#include "startup/module_path.h"

namespace Quillet::Utility {

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Brontal::Utility::String::WString;

constexpr int kPatternLimit = 260;
constexpr int kExpansionSize = 260;
constexpr int kNormalizeLimit = 260;
constexpr int kSystemTextSize = 260;  // the system calls' buffers, NUL included
constexpr int kBaseNameSize = 256;
constexpr unsigned kUtf8CodePage = 65001;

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
int WriteSystemText(BufferFormatter& formatter, std::string_view text) {
    char utf8[kSystemTextSize * 3];
    const int length = static_cast<int>(text.size());
    if (os::ProcessCodePageToUtf8(text.data(), length, utf8, sizeof utf8) <= 0) return 0;
    const char* converted = utf8;
    return formatter.Format("{$}", converted);
}

// Temp and HomePath: a value that is unknown or needs more than the buffer writes nothing.
int WriteSystemDirectory(BufferFormatter& formatter, int (*read)(char*, int) noexcept) {
    char buffer[kSystemTextSize] = {};
    const int length = read(buffer, kSystemTextSize);
    if (length <= 0) return 0;
    return WriteSystemText(formatter, std::string_view(buffer, static_cast<std::size_t>(length)));
}

// "{", the token, "}", cut to the room left: an unclosed "{" gets its "}" too.
int WriteTokenWithBraces(const char* token, int tokenLength, char* out, int outRemaining) noexcept {
    return detail::WriteWithin(out, outRemaining, [&](detail::BoundedOut& o) {
        o.PutChar('{');
        o.Put(token, static_cast<std::size_t>(tokenLength));
        o.PutChar('}');
    });
}

void BackslashesToSeparator(char* text, char separator) noexcept {
    if (separator != '/') return;
    for (char* c = text; *c != 0; ++c) {
        if (*c == '\\') *c = '/';
    }
}

// A path with a drive, or one that begins with two separators (a network path, or a \\?\ or
// \\.\ path), is absolute: anchoring it would make a local path of it.
bool IsAbsolute(const WString& path, const Paths::PathRules& rules) noexcept {
    const wchar_t* text = path.GetString() != nullptr ? path.GetString() : L"";
    if (Paths::BeginsWithTwoSeparators(text, rules.separator)) return true;
    wchar_t drive[Paths::kPartSize] = {};
    wchar_t directory[Paths::kPartSize] = {};
    wchar_t baseName[Paths::kPartSize] = {};
    wchar_t extension[Paths::kPartSize] = {};
    rules.split(text, drive, directory, baseName, extension);
    return drive[0] != 0;
}

bool IsSeparator(wchar_t c, const Paths::PathRules& rules) noexcept {
    return c == static_cast<wchar_t>(rules.separator) || (rules.separator == '\\' && c == L'/');
}

// The length of the path up to its last separator.
int DirectoryEnd(std::wstring_view path, const Paths::PathRules& rules) noexcept {
    int end = 0;
    for (int i = 0; i < static_cast<int>(path.size()); ++i) {
        if (IsSeparator(path[i], rules)) end = i + 1;
    }
    return end;
}

// A directory longer than a part holds is cut, and with no name behind it what the cut left
// of its last directory is the path's last name: a value's "..x" cut to ".." would climb.
// Only a path whose directory reaches the cut is looked at; there the last name's dots, when
// it is made of dots alone, become "_".
void KeepACutDirectoryFromClimbing(std::wstring_view anchored, WString& path,
                                   const Paths::PathRules& rules) {
    if (DirectoryEnd(anchored, rules) < Paths::kPartSize - 1) return;
    const std::wstring_view text(path);
    const int nameStart = DirectoryEnd(text, rules);
    const int length = static_cast<int>(text.size());
    if (nameStart == length) return;
    for (int i = nameStart; i < length; ++i) {
        if (text[i] != L'.') return;
    }
    for (int i = nameStart; i < length; ++i)
        path.SetAt(i, L'_');
}

int BoundedLength(const char* text, int limit) noexcept {
    int length = 0;
    while (length < limit && text[length] != 0)
        ++length;
    return length;
}

}  // namespace

}  // namespace Quillet::Utility

namespace Quillet::Tokens {

using Utility::ExecutableBaseName;
using Utility::WriteSystemDirectory;
using Utility::WriteSystemText;

int WriteProcessName(BufferFormatter& formatter) {
    const std::string path = os::ExecutablePath();
    return WriteSystemText(formatter, ExecutableBaseName(path));
}

int WriteTemp(BufferFormatter& formatter) {
    return WriteSystemDirectory(formatter, os::TempDirectory);
}

int WriteHomePath(BufferFormatter& formatter) {
    return WriteSystemDirectory(formatter, os::HomeDirectory);
}

// Like the system's other texts, a directory that needs more than the buffer writes nothing:
// a cut directory would name another one.
int WriteAppPath(BufferFormatter& formatter) {
    const std::string_view directory(gModuleDirectory);
    if (directory.size() >= static_cast<std::size_t>(Utility::kSystemTextSize)) return 0;
    return WriteSystemText(formatter, directory);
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

namespace Quillet::Utility {

// The standard tokens, then the file-name tokens, then the date parts; a token that none of
// them writes comes back with its braces.
int OnToken_FileName(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time) {
    using namespace Tokens;
    const TokenCall call{token, tokenLength, out, outRemaining, nullptr, time};
    const int written = DispatchOver<-1>(FileNameFamilies{}, call);
    if (written >= 0) return written;
    return WriteTokenWithBraces(token, tokenLength, out, outRemaining);
}

WString ExpandFileNamePattern(const char* pattern, const Int64* time,
                              const Paths::PathRules& rules) {
    const char* source = pattern != nullptr ? pattern : "";
    // Only the first 260 characters take part; the rest is never read.
    const DString text(StringView_Base<char>(source, BoundedLength(source, kPatternLimit), 0));

    char expansion[kExpansionSize];
    const TokenHandler handler = [time](const char* token, int tokenLength, char* out,
                                        int outRemaining) {
        return OnToken_FileName(token, tokenLength, out, outRemaining, time);
    };
    PatternToString::Convert(text.GetString() != nullptr ? text.GetString() : "", expansion,
                             kExpansionSize, handler);
    BackslashesToSeparator(expansion, rules.separator);

    WString path = WString::FromCodePage(expansion, kUtf8CodePage);
    if (!IsAbsolute(path, rules)) path = WString(gModuleDirectory) + path;
    WString normalized = Paths::NormalizePath(path.GetString(), kNormalizeLimit, rules);
    KeepACutDirectoryFromClimbing(path, normalized, rules);
    return normalized;
}

WString PatternToFileName(const char* pattern, const Int64* time) {
    return ExpandFileNamePattern(pattern, time, Paths::NativePathRules());
}

WString PatternToFileName(const char* pattern, Int64* time) {
    return PatternToFileName(pattern, static_cast<const Int64*>(time));
}

WString PatternToFileName(const char* pattern) {
    Int64 now = os::NowSeconds();
    return PatternToFileName(pattern, &now);
}

}  // namespace Quillet::Utility
