#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "quillet/export.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet {

namespace detail {

// The integer kinds come first, the signed ones before the unsigned ones.
enum class ArgKind : unsigned char { Char, Int, ULong, UShort, Text, DString };

// One argument of a format call, as the engine reads it. Strings are referenced, never copied.
struct FormatArg {
    ArgKind kind;
    union {
        // Every integer kind: the 32 bits that the print sees (a char sign-extended, an
        // unsigned short zero-extended).
        std::uint32_t bits;
        struct {
            const char* characters;
            int length;
        } text;
    };
};

inline bool IsIntegerKind(ArgKind kind) noexcept { return kind < ArgKind::Text; }
inline bool IsSignedKind(ArgKind kind) noexcept { return kind <= ArgKind::Int; }

// Lengths beyond int are cut; no buffer that the engine writes into is that large.
inline int ClampLength(std::size_t length) noexcept {
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

inline FormatArg MakeIntegerArg(ArgKind kind, std::uint32_t bits) noexcept {
    FormatArg a{kind, {}};
    a.bits = bits;
    return a;
}
inline FormatArg MakeArg(char value) noexcept {
    return MakeIntegerArg(ArgKind::Char, static_cast<std::uint32_t>(static_cast<signed char>(value)));
}
inline FormatArg MakeArg(int value) noexcept {
    return MakeIntegerArg(ArgKind::Int, static_cast<std::uint32_t>(value));
}
inline FormatArg MakeArg(ULong value) noexcept {
    return MakeIntegerArg(ArgKind::ULong, static_cast<std::uint32_t>(value));
}
inline FormatArg MakeArg(unsigned short value) noexcept {
    return MakeIntegerArg(ArgKind::UShort, value);
}
inline FormatArg MakeArg(const std::string& value) noexcept {
    FormatArg a{ArgKind::Text, {}};
    a.text = {value.data(), ClampLength(value.size())};
    return a;
}
inline FormatArg MakeArg(const Brontal::Utility::String::DString& value) noexcept {
    FormatArg a{ArgKind::DString, {}};
    a.text = {value.GetString(), value.GetLength()};
    return a;
}
// A null pointer is written as "null", with or without a format spec.
inline FormatArg MakeArg(const char* value) noexcept {
    FormatArg a{ArgKind::Text, {}};
    a.text = {value, value ? ClampLength(std::strlen(value)) : 0};
    return a;
}

}  // namespace detail

// Writes a format template with "{$}" and "{N}" placeholders and typed arguments into a
// caller's buffer, never past `capacity` bytes; the text always ends in a NUL inside the buffer.
//
//     char buf[16];
//     BufferFormatter f{buf, buf, sizeof buf};
//     int n = f.Format("{$:d02}", 7);   // "07", n == 2
struct QUILLET_API BufferFormatter {
    char* start;
    char* cursor;
    int capacity;

    // Returns the number of characters written, the NUL not counted.
    template <class... Args>
    int Format(const char* formatTemplate, const Args&... args) {
        const detail::FormatArg list[sizeof...(Args) + 1] = {detail::MakeArg(args)...};
        return FormatList(formatTemplate, list, static_cast<int>(sizeof...(Args)));
    }

    int FormatList(const char* formatTemplate, const detail::FormatArg* args, int count);

    // Conversions for a placeholder with a format spec; `spec` runs up to the closing "}".
    void AppendInteger(int value, const char* spec);
    void AppendInteger(ULong value, const char* spec);
    void AppendInteger(unsigned short value, const char* spec);
    void AppendText(const char* characters, int length, const char* spec);
    void AppendReal(double value, const char* spec);
};

}  // namespace Quillet
