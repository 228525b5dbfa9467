/*
 * Splits a path into drive, directory, base name and extension, cleans the directory and the
 * joined name, and puts the pieces together again. The rules passed in supply the split function,
 * the replaced characters and the separator, so one sequence of steps serves both rule sets. A
 * verbatim or device prefix is set aside before the split, which sees only what follows it.
 */
#include "levels_time/path_rules.h"

#include <type_traits>

namespace Quillet::Paths {

namespace {

using Brontal::Utility::String::WString;

constexpr int kMaxPartLength = kPartSize - 1;

bool IsControl(wchar_t c) noexcept {
    // wchar_t is signed on some platforms; compare as a code unit.
    return static_cast<std::make_unsigned_t<wchar_t>>(c) < 0x20;
}

bool IsReplaced(wchar_t c, const wchar_t* replaced) noexcept {
    for (const wchar_t* r = replaced; *r != 0; ++r) {
        if (*r == c) return true;
    }
    return false;
}

// Base name and extension joined into `name`, which holds 2 * kMaxPartLength characters.
void JoinName(const wchar_t* baseName, const wchar_t* extension, wchar_t* name) noexcept {
    // Each loop copies at most 259 characters, so the zero lands at index 518 at the latest, the
    // last one of the caller's buffer.
    int n = 0;
    for (int i = 0; i < kMaxPartLength && baseName[i] != 0; ++i)
        name[n++] = baseName[i];
    for (int i = 0; i < kMaxPartLength && extension[i] != 0; ++i)
        name[n++] = extension[i];
    name[n] = 0;
}

void SplitWindows(const wchar_t* path, wchar_t* drive, wchar_t* directory, wchar_t* baseName,
                  wchar_t* extension) noexcept {
    SplitWindowsPath(path, drive, directory, baseName, extension);
}

}  // namespace

bool BeginsWithTwoSeparators(const wchar_t* path, char separator) noexcept {
    const wchar_t slash = static_cast<wchar_t>(separator);
    // The tests run left to right, so an empty or one-character path is not read past its zero.
    return path != nullptr && path[0] == slash && path[1] == slash;
}

int WindowsPrefixLength(const wchar_t* path) noexcept {
    const bool prefixed = BeginsWithTwoSeparators(path, '\\') &&
                          (path[2] == L'?' || path[2] == L'.') && path[3] == L'\\';
    return prefixed ? 4 : 0;
}

const PathRules& WindowsPathRules() noexcept {
    static const PathRules rules{SplitWindows, L"#*,/:<>?^", '\\'};
    return rules;
}

const PathRules& NativePathRules() noexcept {
    static const PathRules rules{os::SplitPath, os::FileNameReplacedCharacters(),
                                 os::PathSeparator()};
    return rules;
}

int CleanPathPart(wchar_t* part, int limit, const wchar_t* replaced) noexcept {
    int n = 0;
    for (; n < limit && part[n] != 0; ++n) {
        if (IsControl(part[n])) break;
        if (IsReplaced(part[n], replaced)) part[n] = L'_';
    }
    // With limit 3, "a:bcd" becomes "a_b" and 3 is returned; a negative limit skips the loop and
    // leaves an empty part.
    part[n] = 0;
    return n;
}

WString NormalizePath(const wchar_t* path, int limit, const PathRules& rules) {
    const wchar_t* text = path != nullptr ? path : L"";
    wchar_t prefix[5] = {};
    const int prefixLength = rules.separator == '\\' ? WindowsPrefixLength(text) : 0;
    for (int i = 0; i < prefixLength; ++i)
        prefix[i] = text[i];

    wchar_t drive[kPartSize] = {};
    wchar_t directory[kPartSize] = {};
    wchar_t baseName[kPartSize] = {};
    wchar_t extension[kPartSize] = {};
    rules.split(text + prefixLength, drive, directory, baseName, extension);

    wchar_t name[2 * kMaxPartLength + 1];
    JoinName(baseName, extension, name);
    // The drive is not cleaned: the Windows rules replace ":", which would turn "C:" into "C_".
    CleanPathPart(directory, limit, rules.replaced);
    // The limit covers base name and extension together, so a long base name can push the
    // extension out.
    CleanPathPart(name, limit, rules.replaced);
    return WString::From({prefix, drive, directory, name});
}

}  // namespace Quillet::Paths
