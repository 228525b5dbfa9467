/*
 * Keeps wide text in a counted block behind one pointer, with null as a form of empty text. Byte
 * input goes through WidenChars, wide input through the detail helpers, and the joining operators
 * build a new block from two others. The destructor releases the block, so move assignment must
 * hand the pointer over and clear the source. Lengths are kept as int, so sizes measured here as
 * size_t pass CheckedLength before they are narrowed.
 */
#include <climits>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "platform/os.h"
#include "platform/utf8.h"
#include "quillet/string.h"
#include "services/counted_chars.h"

namespace Brontal::Utility::String {

namespace {

constexpr unsigned kCodePageProcess = 0;

int CheckedLength(std::size_t length) {
    if (length > static_cast<std::size_t>(INT_MAX)) throw std::length_error("string too long");
    return static_cast<int>(length);
}

// Widens `length` bytes with `widen`; a byte never yields more than one wide character, so
// the byte count bounds the result.
template <class Widen>
wchar_t* WidenChars(const char* text, int length, Widen widen) {
    // Empty input and a conversion that yields nothing both end as null, so callers store the
    // result without a check.
    if (!text || length <= 0) return nullptr;
    wchar_t* chars = detail::AllocateChars<wchar_t>(length);
    int written = widen(text, length, chars, length + 1);
    if (written <= 0) {
        // No WString owns the block yet, so it has to be released here.
        detail::ReleaseChars(chars);
        return nullptr;
    }
    detail::SetLength(chars, written);
    return chars;
}

}  // namespace

WString::WString(const StringView_Base<wchar_t>& view)
    : m_chars(detail::CopyChars(view.characters, view.length)) {}

WString::WString(const DString& text)
    : m_chars(
          WidenChars(text.GetString(), text.GetLength(), Quillet::os::WidenFromProcessCodePage)) {}

WString::WString(const WString& other)
    : m_chars(detail::CopyChars<wchar_t>(other.m_chars, other.GetLength())) {}

WString::~WString() {
    detail::ReleaseChars(m_chars);
}

WString& WString::operator=(const WString& other) {
    // The copy is made before the old block is released: if it throws, this string keeps its text.
    if (this != &other) *this = WString(other);
    return *this;
}

WString& WString::operator=(WString&& other) noexcept {
    if (this != &other) {
        detail::ReleaseChars(m_chars);
        m_chars = other.m_chars;
        // Otherwise both destructors would release the same block.
        other.m_chars = nullptr;
    }
    return *this;
}

int WString::GetLength() const noexcept {
    return detail::LengthOf(m_chars);
}

WString::operator std::wstring_view() const noexcept {
    if (!m_chars) return {};
    return {m_chars, static_cast<std::size_t>(GetLength())};
}

void WString::SetAt(int index, wchar_t character) {
    // An index outside the current text is ignored, so this can replace a character but not append
    // one.
    if (index >= 0 && index < GetLength()) m_chars[index] = character;
}

void WString::ReleaseBuffer(int newLength) {
    if (!m_chars) return;
    int length = GetLength();
    // A negative length means "up to the first NUL", searched only within the recorded length, so
    // it can shorten the text but not extend it. Other values are capped at the capacity: with
    // room for 8, a request for 12 records 8.
    if (newLength < 0) {
        newLength = 0;
        while (newLength < length && m_chars[newLength] != L'\0')
            ++newLength;
    } else if (newLength > detail::HeaderOf(m_chars)->capacity) {
        newLength = detail::HeaderOf(m_chars)->capacity;
    }
    detail::SetLength(m_chars, newLength);
}

WString WString::FromCodePage(const char* text, unsigned codePage) {
    WString result;
    if (!text) return result;
    int length = CheckedLength(std::strlen(text));
    // Zero selects the process code page; any other number is decoded as UTF-8.
    if (codePage == kCodePageProcess) {
        result.m_chars = WidenChars(text, length, Quillet::os::WidenFromProcessCodePage);
    } else {
        result.m_chars = WidenChars(text, length, Quillet::utf8::DecodeToWide);
    }
    return result;
}

WString WString::From(std::initializer_list<const wchar_t*> parts) {
    // The first pass measures and the second copies, so one allocation is enough. For "ab", null,
    // "cde" the total is 5, and the copies go to offsets 0 and 2.
    std::size_t total = 0;
    for (const wchar_t* part : parts) {
        if (part) total += std::wcslen(part);
    }
    WString result;
    // Checked before the total is narrowed to int below; an empty total returns without
    // allocating.
    if (CheckedLength(total) == 0) return result;
    result.m_chars = detail::AllocateChars<wchar_t>(static_cast<int>(total));
    std::size_t offset = 0;
    for (const wchar_t* part : parts) {
        if (!part) continue;
        std::size_t count = std::wcslen(part);
        std::wmemcpy(result.m_chars + offset, part, count);
        offset += count;
    }
    detail::SetLength(result.m_chars, static_cast<int>(total));
    return result;
}

WString operator+(const WString& left, const WString& right) {
    WString result;
    result.m_chars = detail::ConcatChars<wchar_t>(left.m_chars, left.GetLength(), right.m_chars,
                                                  right.GetLength());
    return result;
}

WString operator+(const WString& left, const StringView_Base<wchar_t>& right) {
    WString result;
    result.m_chars = detail::ConcatChars<wchar_t>(left.m_chars, left.GetLength(), right.characters,
                                                  right.length);
    return result;
}

WString operator+(const StringView_Base<wchar_t>& left, const WString& right) {
    WString result;
    result.m_chars = detail::ConcatChars<wchar_t>(left.characters, left.length, right.m_chars,
                                                  right.GetLength());
    return result;
}

}  // namespace Brontal::Utility::String
