#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "quillet/export.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet {

namespace detail {

// The 32-bit integer kinds come first, the signed ones before the unsigned ones; the 64-bit
// kinds follow the text kinds, so that every kind keeps the number it had before they came
// (the inline LogLog::Write of a host built earlier still names the same kinds).
enum class ArgKind : unsigned char { Char, Int, ULong, UShort, Text, DString, Int64, UInt64 };

// The characters of a string argument; a null pointer stands for a null `const char*` or a
// DString without characters.
struct TextRef {
    const char* characters;
    int length;
};

// One argument of a format call, as the engine reads it. Strings are referenced, never copied.
struct FormatArg {
    ArgKind kind;
    union {
        // The 32-bit integer kinds: the 32 bits that the print sees (a char sign-extended, an
        // unsigned short zero-extended).
        std::uint32_t bits;
        // The 64-bit kinds: the value's 64 bits.
        std::uint64_t wideBits;
        TextRef text;
    };
};

inline bool IsNarrowIntegerKind(ArgKind kind) noexcept {
    return kind < ArgKind::Text;
}
inline bool IsSignedKind(ArgKind kind) noexcept {
    return kind <= ArgKind::Int || kind == ArgKind::Int64;
}

// Lengths beyond int are cut; no buffer that the engine writes into is that large.
inline int ClampLength(std::size_t length) noexcept {
    return length > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

// The bits of an integer in the type `To`; no cast where the type is `To` already, which the
// fixed-width aliases make it on some platforms and not on others.
template <class To, class From>
constexpr To BitsAs(From value) noexcept {
    if constexpr (std::is_same_v<To, From>) {
        return value;
    } else {
        return static_cast<To>(value);
    }
}

// Only the member in use is set: zeroing the whole record would cost more than the format.
inline FormatArg MakeIntegerArg(ArgKind kind, std::uint32_t bits) noexcept {
    FormatArg a;
    a.kind = kind;
    a.bits = bits;
    return a;
}
inline FormatArg MakeTextArg(ArgKind kind, const char* characters, int length) noexcept {
    FormatArg a;
    a.kind = kind;
    a.text = {characters, length};
    return a;
}
inline FormatArg MakeArg(char value) noexcept {
    return MakeIntegerArg(ArgKind::Char,
                          static_cast<std::uint32_t>(static_cast<signed char>(value)));
}
inline FormatArg MakeArg(int value) noexcept {
    return MakeIntegerArg(ArgKind::Int, static_cast<std::uint32_t>(value));
}
inline FormatArg MakeArg(ULong value) noexcept {
    return MakeIntegerArg(ArgKind::ULong, BitsAs<std::uint32_t>(value));
}
inline FormatArg MakeArg(unsigned short value) noexcept {
    return MakeIntegerArg(ArgKind::UShort, value);
}

// The other integer types a caller passes (unsigned int, long, long long, std::size_t, Int64,
// ...) differ in width and identity between the platforms, so that no set of plain overloads
// matches each of them once on both. They take a kind by their width and sign: up to 32 bits
// a signed type is an int and an unsigned one an unsigned long, and a 64-bit type is a 64-bit
// kind, printed whole. char, int, unsigned short and ULong have overloads of their own.
template <class T>
inline constexpr bool kIsPlainInteger =
    std::is_same_v<T, signed char> || std::is_same_v<T, short> || std::is_same_v<T, long> ||
    std::is_same_v<T, long long> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, unsigned int> || std::is_same_v<T, unsigned long> ||
    std::is_same_v<T, unsigned long long>;

template <class T, std::enable_if_t<kIsPlainInteger<T>, int> = 0>
inline FormatArg MakeArg(T value) noexcept {
    if constexpr (sizeof(T) > sizeof(std::uint32_t)) {
        FormatArg a;
        a.kind = std::is_signed_v<T> ? ArgKind::Int64 : ArgKind::UInt64;
        a.wideBits = BitsAs<std::uint64_t>(value);
        return a;
    } else {
        constexpr ArgKind kind = std::is_signed_v<T> ? ArgKind::Int : ArgKind::ULong;
        return MakeIntegerArg(kind, BitsAs<std::uint32_t>(value));
    }
}

inline FormatArg MakeArg(const std::string& value) noexcept {
    return MakeTextArg(ArgKind::Text, value.data(), ClampLength(value.size()));
}
inline FormatArg MakeArg(const Brontal::Utility::String::DString& value) noexcept {
    return MakeTextArg(ArgKind::DString, value.GetString(), value.GetLength());
}
// A null pointer is written as "null", with or without a format spec.
inline FormatArg MakeArg(const char* value) noexcept {
    return MakeTextArg(ArgKind::Text, value, value ? ClampLength(std::strlen(value)) : 0);
}
inline FormatArg MakeArg(std::nullptr_t) noexcept {
    return MakeTextArg(ArgKind::Text, nullptr, 0);
}
// Views are read where they lie, pointer and length, with no NUL needed behind them. An empty
// view is an empty text whatever its pointer: "null" stands for a null const char* only.
inline FormatArg MakeViewArg(const char* characters, int length) noexcept {
    return length > 0 ? MakeTextArg(ArgKind::Text, characters, length)
                      : MakeTextArg(ArgKind::Text, "", 0);
}
inline FormatArg MakeArg(std::string_view value) noexcept {
    return MakeViewArg(value.data(), ClampLength(value.size()));
}
inline FormatArg MakeArg(const Brontal::Utility::String::StringView_Base<char>& value) noexcept {
    return MakeViewArg(value.characters, value.length);
}

// The types that have a MakeArg above. Every other type is refused when the call is compiled:
// one that converts to a text would reach the engine as a temporary freed before it is read,
// and the rest would be taken for numbers or not compile alike on every platform.
template <class T>
inline constexpr bool kIsFormatArgument =
    std::is_same_v<T, char> || std::is_same_v<T, int> || std::is_same_v<T, ULong> ||
    std::is_same_v<T, unsigned short> || kIsPlainInteger<T> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Brontal::Utility::String::DString> || std::is_same_v<T, std::string_view> ||
    std::is_same_v<T, Brontal::Utility::String::StringView_Base<char>> ||
    std::is_same_v<T, const char*> || std::is_same_v<T, char*> || std::is_same_v<T, std::nullptr_t>;

template <class T>
inline constexpr bool kIsWideCharacter =
    std::is_same_v<T, wchar_t> || std::is_same_v<T, char16_t> || std::is_same_v<T, char32_t>;
#if defined(__cpp_char8_t)
template <class T>
inline constexpr bool kIsChar8 = std::is_same_v<T, char8_t>;
#else
template <class T>
inline constexpr bool kIsChar8 = false;
#endif

// A template argument that is never true, so that the last refusal fires only when chosen.
template <class T>
inline constexpr bool kNeverAnArgument = false;

template <class T>
void RefuseArgument() noexcept {
    if constexpr (std::is_same_v<T, bool>) {
        static_assert(kNeverAnArgument<T>,
                      "Quillet::BufferFormatter: a bool is not a format argument; pass "
                      "static_cast<int>(flag) for 0 or 1, or a text such as flag ? \"true\" : "
                      "\"false\"");
    } else if constexpr (kIsWideCharacter<T>) {
        static_assert(kNeverAnArgument<T>,
                      "Quillet::BufferFormatter: a wide character is not a format argument; pass "
                      "its code as an integer (static_cast<Quillet::ULong>(c)), or its UTF-8 text");
    } else if constexpr (kIsChar8<T>) {
        static_assert(kNeverAnArgument<T>,
                      "Quillet::BufferFormatter: a char8_t is not a format argument; pass "
                      "static_cast<char>(c) for its byte, or static_cast<int>(c) for its number");
    } else if constexpr (std::is_floating_point_v<T>) {
        static_assert(kNeverAnArgument<T>,
                      "Quillet::BufferFormatter: a floating-point value is not a format argument; "
                      "pass an integer (its f spec writes decimals: {$:f2}), or format the value "
                      "into a text first (std::to_chars) and pass that");
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(kNeverAnArgument<T>,
                      "Quillet::BufferFormatter: an enumeration is not a format argument; pass "
                      "static_cast<int>(value)");
    } else if constexpr (std::is_pointer_v<T> || std::is_member_pointer_v<T>) {
        static_assert(kNeverAnArgument<T>,
                      "Quillet::BufferFormatter: a pointer other than a text (const char*, char*) "
                      "is not a format argument; pass reinterpret_cast<std::uintptr_t>(p) for its "
                      "address, with {$:x}");
    } else {
        static_assert(kNeverAnArgument<T>,
                      "Quillet::BufferFormatter: this type is not a format argument: a text that "
                      "it converts to would be a temporary, freed before the text is read; pass a "
                      "std::string_view, std::string, DString or const char* that lives through "
                      "the call (for a std::filesystem::path, path.string())");
    }
}

// Catches every type without a MakeArg of its own, before it can convert to one.
template <class T, std::enable_if_t<!kIsFormatArgument<std::decay_t<T>>, int> = 0>
inline FormatArg MakeArg(const T&) noexcept {
    RefuseArgument<std::decay_t<T>>();
    return MakeIntegerArg(ArgKind::Int, 0);
}

// Where the text of one group ("{" to its "}") of a format template lies in the buffer: the
// characters written before it and after it.
struct GroupSpan {
    int begin;
    int end;
};

// The arguments of one format call, as the engine reads them. Filled element by element: an
// initialiser list would clear the whole array first. The one extra element only keeps the
// array from being empty.
template <class... Args>
struct FormatArgList {
    static constexpr int kCount = static_cast<int>(sizeof...(Args));
    FormatArg items[sizeof...(Args) + 1];

    explicit FormatArgList(const Args&... args) noexcept {
        int index = 0;
        ((items[index++] = MakeArg(args)), ...);
        items[index] = MakeIntegerArg(ArgKind::Int, 0);
    }
};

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
        const detail::FormatArgList<Args...> list(args...);
        return FormatList(formatTemplate, list.items, list.kCount);
    }

    int FormatList(const char* formatTemplate, const detail::FormatArg* args, int count);

    // Writes as FormatList does, and stores where the text of each of the template's first
    // `spanCount` groups lies: one pass shows which placeholders wrote nothing (`quillet
    // format` names them so, through this export). Groups that the
    // walk does not reach (a capacity of 0 or less, a null template) leave their spans alone.
    int FormatListWithSpans(const char* formatTemplate, const detail::FormatArg* args, int count,
                            detail::GroupSpan* spans, int spanCount);

    // Conversions for a placeholder with a format spec; `spec` runs up to the closing "}".
    void AppendInteger(int value, const char* spec);
    void AppendInteger(ULong value, const char* spec);
    void AppendInteger(unsigned short value, const char* spec);
    void AppendText(const char* characters, int length, const char* spec);
    void AppendReal(double value, const char* spec);
};

}  // namespace Quillet
