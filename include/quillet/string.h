#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "quillet/export.h"
#include "quillet/types.h"

// A literal's hash is worked out by the compiler: forced in C++20, left to the optimiser in
// C++17, which the public headers support as well.
#if __cplusplus >= 202002L
#define QUILLET_CONSTEVAL consteval
#else
#define QUILLET_CONSTEVAL constexpr
#endif

namespace Brontal::Utility::String {

inline constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
inline constexpr std::uint64_t kFnvPrime = 0x100000001b3ull;

namespace detail {
// One step of FNV-1a 64: the value enters by xor, then the prime multiplies. Every hash of the
// library is a run of these steps from kFnvOffsetBasis; they differ only in what enters.
constexpr std::uint64_t Fnv1a64Step(std::uint64_t hash, std::uint64_t value) noexcept {
    return (hash ^ value) * kFnvPrime;
}
}  // namespace detail

// Standard FNV-1a 64 over the bytes of `count` characters (a wide character contributes its
// bytes from the lowest to the highest).
template <class Char>
constexpr std::uint64_t Fnv1a64(const Char* characters, std::size_t count) noexcept {
    std::uint64_t hash = kFnvOffsetBasis;
    for (std::size_t i = 0; i < count; ++i) {
        auto unit = static_cast<std::make_unsigned_t<Char>>(characters[i]);
        for (std::size_t b = 0; b < sizeof(Char); ++b) {
            hash = detail::Fnv1a64Step(hash, static_cast<std::uint8_t>(unit >> (8 * b)));
        }
    }
    return hash;
}

// A text handed to the string library: characters (not necessarily NUL-terminated), length
// and the FNV-1a hash of the text, or 0 when the hash has not been computed.
template <class Char>
struct StringView_Base {
    const Char* characters = nullptr;
    std::int32_t length = 0;
    std::uint64_t hash = 0;

    constexpr StringView_Base() noexcept = default;
    constexpr StringView_Base(const Char* chars, std::int32_t count, std::uint64_t h = 0) noexcept
        : characters(chars), length(count), hash(h) {}

    // A view of a literal carries its hash, worked out by the compiler.
    template <std::size_t N>
    QUILLET_CONSTEVAL StringView_Base(const Char (&literal)[N]) noexcept
        : characters(literal),
          length(static_cast<std::int32_t>(N - 1)),
          hash(Fnv1a64(literal, N - 1)) {}

    constexpr std::basic_string_view<Char> view() const noexcept {
        return {characters, static_cast<std::size_t>(length)};
    }
};

namespace detail {
// What the storage keeps just before a string's characters: the length, then the room.
struct CharsHeader {
    int length;
    int capacity;  // characters that fit, the terminating zero not counted
};

template <class Char>
const CharsHeader* HeaderOf(const Char* chars) noexcept {
    return reinterpret_cast<const CharsHeader*>(chars) - 1;
}

// std::string and std::string_view, which a DString takes by template so that a literal
// still reads as a StringView_Base, with its hash, and not as an ambiguous conversion.
template <class Text>
inline constexpr bool kIsStandardText =
    std::is_same_v<Text, std::string> || std::is_same_v<Text, std::string_view>;

// Throws std::length_error("string too long") from inside the library, for a caller built
// without exceptions, which cannot throw one itself: as with the standard library's own
// refusals there, the program stops unless a caller built with exceptions catches it.
[[noreturn]] QUILLET_API void ThrowStringTooLong();

// A standard text's length as a DString holds it; longer than INT_MAX characters is refused
// as std::string refuses what it cannot hold.
inline int StandardTextLength(std::size_t length) {
    if (length > static_cast<std::size_t>(INT32_MAX)) {
#if defined(__cpp_exceptions) || defined(_CPPUNWIND)
        throw std::length_error("string too long");
#else
        ThrowStringTooLong();
#endif
    }
    return static_cast<int>(length);
}
}  // namespace detail

// 8-bit string in the process code page. The object is a single pointer to NUL-terminated
// characters, with the length kept just before them. A string made by construction,
// assignment or concatenation with no characters holds a null pointer; in-place edits
// (trimming, GetBufferSetLength) keep the buffer they have. Upper-casing and trimming treat
// ASCII letters and ASCII white space only, so multi-byte characters pass through unchanged.
class QUILLET_API DString {
  public:
    constexpr DString() noexcept = default;
    DString(const StringView_Base<char>& view);
    DString(const char* characters, int count);
    // From a std::string or std::string_view: the same characters.
    template <class Text, std::enable_if_t<detail::kIsStandardText<Text>, int> = 0>
    DString(const Text& text) : DString(text.data(), detail::StandardTextLength(text.size())) {}
    DString(const DString& other);
    DString(DString&& other) noexcept : m_chars(other.m_chars) { other.m_chars = nullptr; }
    ~DString();

    DString& operator=(const DString& other);
    DString& operator=(DString&& other) noexcept;
    DString& operator=(const StringView_Base<char>& view);
    template <class Text, std::enable_if_t<detail::kIsStandardText<Text>, int> = 0>
    DString& operator=(const Text& text) {
        return *this = DString(text);
    }

    // The characters, or null for an empty string that holds no buffer.
    const char* GetString() const noexcept { return m_chars; }
    int GetLength() const noexcept;
    operator std::string_view() const noexcept;
    // The same characters and length, read inline from the storage's header, for callers on
    // a hot path such as the layout's {logger}.
    std::string_view View() const noexcept {
        if (m_chars == nullptr) return {};
        return {m_chars, static_cast<std::size_t>(detail::HeaderOf(m_chars)->length)};
    }

    // Sets the length to `count` (a negative count counts as 0) and returns the buffer for
    // the caller to fill; the characters already there are kept up to the new length.
    char* GetBufferSetLength(int count);
    DString Left(int count) const;
    void TrimLeft();
    void TrimRight();
    void MakeUpper();

    static DString From(int value);
    static DString From(Quillet::ULong value);

    // Reads the leading number of the text (see To<int>).
    template <class T>
    T To() const;

    bool operator==(const StringView_Base<char>& view) const noexcept;

    friend QUILLET_API DString operator+(const DString& left, const DString& right);
    friend QUILLET_API DString operator+(const DString& left, const StringView_Base<char>& right);
    friend QUILLET_API DString operator+(const DString& left, char right);

  private:
    char* m_chars = nullptr;
};

static_assert(sizeof(DString) == sizeof(char*), "a DString is read as a bare character pointer");

// Reads a leading decimal number as atoi does: white space, one optional sign, digits.
// A number beyond the int range saturates at INT_MAX or INT_MIN; no number gives 0.
template <>
QUILLET_API int DString::To<int>() const;

// 16-bit text (UTF-16) on Windows; on POSIX wchar_t holds a whole code point. Empty results
// hold a null pointer, as for DString.
class QUILLET_API WString {
  public:
    constexpr WString() noexcept = default;
    WString(const StringView_Base<wchar_t>& view);
    // Widens the text from the process code page.
    explicit WString(const DString& text);
    WString(const WString& other);
    WString(WString&& other) noexcept : m_chars(other.m_chars) { other.m_chars = nullptr; }
    ~WString();

    WString& operator=(const WString& other);
    WString& operator=(WString&& other) noexcept;

    const wchar_t* GetString() const noexcept { return m_chars; }
    int GetLength() const noexcept;
    operator std::wstring_view() const noexcept;

    // An index outside the string changes nothing.
    void SetAt(int index, wchar_t character);
    // With -1, the length becomes the position of the first zero character; a length beyond
    // the buffer's room is cut to it.
    void ReleaseBuffer(int newLength = -1);

    // Converts NUL-terminated 8-bit text from a code page: 0 is the process code page, 65001
    // and every other code page are read as UTF-8. A malformed or truncated sequence becomes
    // U+FFFD; a null text gives an empty string.
    static WString FromCodePage(const char* text, unsigned codePage);
    static WString From(std::initializer_list<const wchar_t*> parts);

    friend QUILLET_API WString operator+(const WString& left, const WString& right);
    friend QUILLET_API WString operator+(const WString& left,
                                         const StringView_Base<wchar_t>& right);
    friend QUILLET_API WString operator+(const StringView_Base<wchar_t>& left,
                                         const WString& right);

  private:
    wchar_t* m_chars = nullptr;
};

// The calling thread's scratch buffer of the string library; may be null.
QUILLET_API char* DString_TLSBuffer_Get() noexcept;
QUILLET_API int DString_TLSBuffer_Size() noexcept;

}  // namespace Brontal::Utility::String
