#include "platform/utf8.h"

namespace Quillet::utf8 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The bounds of the second byte, which rule out overlong forms, surrogates and values
// beyond U+10FFFF; every further byte lies in 0x80..0xBF.
struct LeadRule {
    int continuations;
    unsigned char secondLow;
    unsigned char secondHigh;
};

LeadRule RuleFor(unsigned char lead) noexcept {
    if (lead >= 0xC2 && lead <= 0xDF) return {1, 0x80, 0xBF};
    if (lead == 0xE0) return {2, 0xA0, 0xBF};
    if (lead == 0xED) return {2, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {2, 0x80, 0xBF};
    if (lead == 0xF0) return {3, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {3, 0x80, 0xBF};
    if (lead == 0xF4) return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

class ByteReader {
  public:
    ByteReader(const char* text, int length) noexcept : m_text(text), m_length(length) {}

    // The byte at the position, or 0 at the end; never looks past the end or a NUL.
    unsigned char Peek() const noexcept {
        if (m_length >= 0 && m_position >= m_length) return 0;
        return static_cast<unsigned char>(m_text[m_position]);
    }
    void Skip() noexcept { ++m_position; }

    // One code point; a malformed sequence yields U+FFFD and consumes its longest valid
    // beginning, so the byte that broke it starts the next character.
    char32_t Next() noexcept {
        unsigned char lead = Peek();
        Skip();
        if (lead < 0x80) return lead;
        LeadRule rule = RuleFor(lead);
        if (rule.continuations == 0) return kReplacement;
        char32_t value = lead & (0x3F >> rule.continuations);
        for (int i = 0; i < rule.continuations; ++i) {
            unsigned char low = i == 0 ? rule.secondLow : 0x80;
            unsigned char high = i == 0 ? rule.secondHigh : 0xBF;
            unsigned char byte = Peek();
            if (byte < low || byte > high) return kReplacement;
            Skip();
            value = (value << 6) | (byte & 0x3F);
        }
        return value;
    }

  private:
    const char* m_text;
    int m_length;
    int m_position = 0;
};

// Stores one code point; false when it does not fit before the final zero.
bool Put(char32_t codePoint, wchar_t* out, int size, int& written) noexcept {
    if constexpr (sizeof(wchar_t) == 2) {
        if (codePoint > 0xFFFF) {
            if (written + 2 >= size) return false;
            codePoint -= 0x10000;
            out[written++] = static_cast<wchar_t>(0xD800 + (codePoint >> 10));
            out[written++] = static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
            return true;
        }
    }
    if (written + 1 >= size) return false;
    out[written++] = static_cast<wchar_t>(codePoint);
    return true;
}

}  // namespace

int DecodeToWide(const char* text, int length, wchar_t* out, int size) noexcept {
    if (!out || size <= 0) return 0;
    int written = 0;
    if (text) {
        ByteReader reader(text, length);
        while (reader.Peek() != 0 && Put(reader.Next(), out, size, written)) {
        }
    }
    out[written] = L'\0';
    return written;
}

}  // namespace Quillet::utf8
