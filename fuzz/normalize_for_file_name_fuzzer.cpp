// Utility::NormalizeForFileName for any wide path and any limit, negative ones among them;
// the same normalisation under the Windows path rules, which every platform can run.
//
// Fields: limit, unit width (1: each byte is a character; 2 or 4: little-endian units of that
// many bytes), rules (w: Windows, anything else: native), then the path's bytes to the end of
// the input (the path ends at its first zero unit).

#include <algorithm>
#include <cwchar>

#include "fuzz_support.h"
#include "levels_time/path_rules.h"
#include "path_checks.h"
#include "quillet/file_name.h"

using namespace quillet_fuzz;
using Quillet::Paths::kPartSize;
using Quillet::Paths::PathRules;

namespace {

std::vector<wchar_t> WidePath(std::string_view bytes, int width) {
    std::vector<wchar_t> path;
    for (std::size_t i = 0; i + width <= bytes.size(); i += width) {
        std::uint32_t unit = 0;
        for (int b = 0; b < width; ++b) {
            unit |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
        }
        path.push_back(static_cast<wchar_t>(unit));
    }
    path.push_back(L'\0');
    return path;
}

bool IsReplaced(const PathRules& rules, wchar_t c) {
    return c != L'\0' && std::wcschr(rules.replaced, c) != nullptr;
}

// A path that the normalisation has nothing to do for: no part to cut, no character to
// replace or to end a part at.
bool IsClean(const PathRules& rules, const wchar_t* path, int limit) {
    const std::size_t length = std::wcslen(path);
    if (static_cast<long long>(length) > std::min(limit, kPartSize - 1)) return false;
    return std::all_of(path, path + length, [&rules](wchar_t c) {
        return c >= 0x20 && c <= 0x10FFFF && !IsReplaced(rules, c);
    });
}

void CheckNormalized(const PathRules& rules, const wchar_t* path, int limit,
                     const Brontal::Utility::String::WString& result) {
    const int length = result.GetLength();
    // The drive and the directory hold at most a part's buffer; the name is base name and
    // extension, two parts; the directory and the name are cut to the limit as well.
    // A \\?\ or \\.\ prefix comes before the drive, as it stands.
    const int directoryMost = std::clamp(limit, 0, kPartSize - 1);
    const int nameMost = std::clamp(limit, 0, 2 * (kPartSize - 1));
    const int prefixMost = rules.separator == '\\' ? 4 : 0;
    FUZZ_CHECK(length >= 0 && length <= prefixMost + (kPartSize - 1) + directoryMost + nameMost);
    if (result.GetString() == nullptr) {
        FUZZ_CHECK(length == 0);
        return;
    }
    const wchar_t* text = result.GetString();
    FUZZ_CHECK(std::wcslen(text) == static_cast<std::size_t>(length));
    const int kept = KeptAsTheyStand(rules, text, length);
    for (int i = 0; i < length; ++i) {
        if (i < kept) continue;
        FUZZ_CHECK(text[i] < 0 || text[i] >= 0x20);
        FUZZ_CHECK(!IsReplaced(rules, text[i]));
    }
    if (IsClean(rules, path, limit)) FUZZ_CHECK(std::wcscmp(text, path) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const int limit = static_cast<int>(fields.Number(0, 260));
    const int width = static_cast<int>(fields.Number(1, 1));
    const std::vector<wchar_t> path =
        WidePath(fields.Rest(3), width == 2 || width == 4 ? width : 1);

    if (fields.Text(2) == "w") {
        const PathRules& rules = Quillet::Paths::WindowsPathRules();
        CheckNormalized(rules, path.data(), limit,
                        Quillet::Paths::NormalizePath(path.data(), limit, rules));
    } else {
        CheckNormalized(Quillet::Paths::NativePathRules(), path.data(), limit,
                        Quillet::Utility::NormalizeForFileName(path.data(), limit));
    }
    return 0;
}
