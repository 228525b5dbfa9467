#include "pattern/file_name_path.h"

#include <string_view>

#include "pattern/token_handlers.h"
#include "platform/os.h"
#include "quillet/file_name.h"
#include "quillet/pattern.h"
#include "startup/module.h"

// A file-name pattern's expansion made a path: read as UTF-8, anchored in the module's
// directory unless absolute, and normalised.
namespace Quillet::Utility {

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Brontal::Utility::String::WString;

constexpr int kPatternLimit = 260;
constexpr int kExpansionSize = 260;
constexpr int kNormalizeLimit = 260;
constexpr unsigned kUtf8CodePage = 65001;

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
