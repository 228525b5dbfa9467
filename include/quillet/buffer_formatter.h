#pragma once

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

#include "quillet/export.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet {

namespace detail {

enum class ArgKind : unsigned char { Char, Int, ULong, UShort, Text, DString };

// One argument of a format call, as the engine reads it. Strings are referenced, never copied.
struct FormatArg {
    ArgKind kind;
    union {
        char c;
        int i;
        ULong u;
        unsigned short us;
        struct {
            const char* characters;
            int length;
        } text;
    };
};

// Lengths beyond int are cut; no buffer that the engine writes into is that large.
inline int ClampLength(std::size_t length) noexcept {
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

inline FormatArg MakeArg(char value) noexcept {
    FormatArg a{ArgKind::Char, {}};
    a.c = value;
    return a;
}
inline FormatArg MakeArg(int value) noexcept {
    FormatArg a{ArgKind::Int, {}};
    a.i = value;
    return a;
}
inline FormatArg MakeArg(ULong value) noexcept {
    FormatArg a{ArgKind::ULong, {}};
    a.u = value;
    return a;
}
inline FormatArg MakeArg(unsigned short value) noexcept {
    FormatArg a{ArgKind::UShort, {}};
    a.us = value;
    return a;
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
