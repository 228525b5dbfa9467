// Log-file names as UTF-8 or UTF-16, whatever width wchar_t has on the platform.
#include <cstdint>
#include <string_view>

#include "c_api/boundary.h"
#include "quillet/file_name.h"
#include "quillet/quillet.h"

namespace {

using Brontal::Utility::String::WString;

// The next code point of a wide text: UTF-16 where wchar_t has 16 bits, else one unit each.
// A lone surrogate becomes U+FFFD.
char32_t NextCodePoint(std::wstring_view text, std::size_t& index) {
    // The caller must pass an index below text.size(). Where wchar_t is signed and 32 bits wide, a
    // negative unit turns into a huge value here, which the range test at the end maps to U+FFFD.
    char32_t c = static_cast<char32_t>(text[index++]);
    if (c >= 0xD800 && c <= 0xDBFF && index < text.size()) {
        const char32_t low = static_cast<char32_t>(text[index]);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            ++index;
            // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The width of
            // wchar_t is not tested, so such a pair is joined on every platform.
            return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    // A high surrogate without its partner ends up here with only itself consumed; the unit behind
    // it is read on its own by the next call.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0xFFFD;
    return c;
}

// Needs room for four units and a code point up to 0x10FFFF, as NextCodePoint gives. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
int EncodeUtf8(char32_t c, char* units) {
    if (c < 0x80) {
        units[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        units[0] = static_cast<char>(0xC0 | (c >> 6));
        units[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        units[0] = static_cast<char>(0xE0 | (c >> 12));
        units[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        units[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    units[0] = static_cast<char>(0xF0 | (c >> 18));
    units[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    units[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    units[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

int EncodeUtf16(char32_t c, std::uint16_t* units) {
    if (c < 0x10000) {
        units[0] = static_cast<std::uint16_t>(c);
        return 1;
    }
    // The inverse of the joining in NextCodePoint: 0x1F600 less 0x10000 is 0xF600, whose upper
    // bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
    units[0] = static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10));
    units[1] = static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    return 2;
}

// Writes whole characters while they fit before the NUL.
template <class Unit, class Encode>
int WriteEncoded(std::wstring_view text, Unit* out, int outSize, Encode encode) {
    int written = 0;
    Unit units[4];
    for (std::size_t index = 0; index < text.size();) {
        const int count = encode(NextCodePoint(text, index), units);
        // With outSize 3, "a" followed by U+20AC writes the "a" and stops, because 1 + 3 exceeds
        // 2. Nothing behind the first character that does not fit is tried. outSize must be at
        // least 1, which GuardedWrite checks first.
        if (written + count > outSize - 1) break;
        for (int i = 0; i < count; ++i)
            out[written++] = units[i];
    }
    out[written] = Unit();
    return written;
}

WString Expand(const char* pattern, const std::int64_t* time) {
    const char* text = pattern == nullptr ? "" : pattern;
    if (time == nullptr) return Quillet::Utility::PatternToFileName(text);
    // The library gets the address of a local copy, so the caller's const value cannot be changed
    // through it.
    Quillet::Int64 moment = *time;
    return Quillet::Utility::PatternToFileName(text, &moment);
}

}  // namespace

extern "C" {

QUILLET_API int QUILLET_CALL quillet_pattern_to_file_name(const char* pattern, const int64_t* time,
                                                          char* out, int out_size) {
    return Quillet::CApi::GuardedWrite(out, out_size, [&] {
        // The string from Expand lives until the end of this full expression, so the view stays
        // valid while WriteEncoded reads it.
        return WriteEncoded(std::wstring_view(Expand(pattern, time)), out, out_size, EncodeUtf8);
    });
}

QUILLET_API int QUILLET_CALL quillet_pattern_to_file_name_utf16(const char* pattern,
                                                                const int64_t* time, uint16_t* out,
                                                                int out_size) {
    return Quillet::CApi::GuardedWrite(out, out_size, [&] {
        // Here out_size and the result count 16-bit units, not bytes.
        return WriteEncoded(std::wstring_view(Expand(pattern, time)), out, out_size, EncodeUtf16);
    });
}

}  // extern "C"
