#include <cstring>
#include <string>
#include <string_view>

#include "format/bounded_out.h"
#include "pattern/date_part_tokens.h"
#include "pattern/file_name_tokens.h"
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
    const std::string_view name = Startup::ExecutableBaseName(path, os::PathSeparator());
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

bool HasDrive(const WString& path, const Paths::PathRules& rules) noexcept {
    wchar_t drive[Paths::kPartSize] = {};
    wchar_t directory[Paths::kPartSize] = {};
    wchar_t baseName[Paths::kPartSize] = {};
    wchar_t extension[Paths::kPartSize] = {};
    const wchar_t* text = path.GetString();
    rules.split(text != nullptr ? text : L"", drive, directory, baseName, extension);
    return drive[0] != 0;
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

int WriteAppPath(BufferFormatter& formatter) {
    return WriteSystemText(formatter, std::string_view(gModuleDirectory));
}

}  // namespace Quillet::Tokens

namespace Quillet::Utility {

// The standard tokens, then the file-name tokens, then the date parts; a token that none of
// them writes comes back with its braces.
int OnToken_FileName(const char* token, int tokenLength, char* out, int outRemaining,
                     const Int64* time) {
    using namespace Tokens;
    const TokenCall call{token, tokenLength, out, outRemaining, nullptr, time};
    const int written = Dispatch<-1, StandardFamily, FileNameFamily, DatePartFamily>(call);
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
    if (!HasDrive(path, rules)) path = WString(gModuleDirectory) + path;
    return Paths::NormalizePath(path.GetString(), kNormalizeLimit, rules);
}

WString PatternToFileName(const char* pattern, Int64* time) {
    return ExpandFileNamePattern(pattern, time, Paths::NativePathRules());
}

WString PatternToFileName(const char* pattern) {
    Int64 now = os::NowSeconds();
    return PatternToFileName(pattern, &now);
}

}  // namespace Quillet::Utility
