// WString::FromCodePage for any NUL-terminated text and code page. For UTF-8 (65001, and the
// process code page 0, which is UTF-8 on POSIX) a valid text must decode exactly, and any text
// must give only valid code points, at most one per byte.
//
// Fields: code page (absent: 65001), text.

#include <cwchar>

#include "fuzz_support.h"
#include "quillet/string.h"

using namespace quillet_fuzz;
using Brontal::Utility::String::WString;

namespace {

// Strict UTF-8 decoding (no overlong forms, no surrogates, nothing beyond U+10FFFF); false
// for a text that is not valid UTF-8.
bool DecodeStrict(std::string_view text, std::u32string& out) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80                    ? 0
                          : lead >= 0xC2 && lead <= 0xDF ? 1
                          : lead >= 0xE0 && lead <= 0xEF ? 2
                          : lead >= 0xF0 && lead <= 0xF4 ? 3
                                                         : -1;
        if (extra < 0) return false;
        char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) return false;
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (value < least[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
            return false;
        }
        out += value;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// One code point per wchar_t, as on POSIX, where the fuzz targets run.
static_assert(sizeof(wchar_t) == 4);
bool IsScalarValue(wchar_t c) {
    const auto value = static_cast<std::uint32_t>(c);
    return value > 0 && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const auto codePage = static_cast<unsigned>(fields.Number(0, 65001));
    const ExactText text(fields.Text(1), true);

    const WString wide = WString::FromCodePage(text.data(), codePage);
    const int length = wide.GetLength();
    FUZZ_CHECK(length >= 0);
    if (wide.GetString() == nullptr) {
        FUZZ_CHECK(length == 0);
    } else {
        FUZZ_CHECK(std::wcslen(wide.GetString()) == static_cast<std::size_t>(length));
    }
    if (codePage != 65001 && codePage != 0) return 0;

    FUZZ_CHECK(length <= text.length());
    for (int i = 0; i < length; ++i)
        FUZZ_CHECK(IsScalarValue(wide.GetString()[i]));
    std::u32string expected;
    if (DecodeStrict(fields.Text(1), expected)) {
        FUZZ_CHECK(static_cast<std::size_t>(length) == expected.size());
        for (int i = 0; i < length; ++i) {
            FUZZ_CHECK(static_cast<char32_t>(wide.GetString()[i]) == expected[i]);
        }
    }
    return 0;
}
