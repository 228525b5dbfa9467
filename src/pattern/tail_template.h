#pragma once

#include <cstring>

#include "format/template_group.h"

namespace Quillet::Tokens {

// The format template "{$" + token tail + "}" through which a token hands its format spec to
// the engine: a tail ":-8" gives "{$:-8}", a tail without ":" a placeholder that writes the
// default text. The template lives in 16 bytes, so a tail holds at most 12 characters; a
// longer tail leaves the template unusable and the token writes nothing.
class SpecTemplate {
  public:
    static constexpr int kSize = 16;
    static constexpr int kMaxTail = kSize - 4;

    SpecTemplate(const char* tail, int tailLength) noexcept {
        if (tailLength < 0 || tailLength > kMaxTail) return;
        // An empty tail leaves the ":" in place and gives "{$:}".
        m_text[0] = '{';
        m_text[1] = '$';
        m_text[2] = ':';
        if (tailLength > 0) std::memcpy(m_text + 2, tail, static_cast<std::size_t>(tailLength));
        const int end = tailLength > 0 ? 2 + tailLength : 3;
        m_text[end] = '}';
        m_text[end + 1] = '\0';
        m_usable = true;
    }

    bool IsUsable() const noexcept { return m_usable; }
    const char* Text() const noexcept { return m_text; }

  private:
    char m_text[kSize] = {};
    bool m_usable = false;
};

// How the engine reads the template of a tail: a "$" opens it, so the format spec is what
// follows the tail's first ":" ({$q:x} has the spec "x"); without a ":" there is none, and
// the value's default text is written.
struct SpecReading {
    bool usable;  // false when the template cannot hold the tail
    bool hasSpec;
    int specStart;   // in the tail
    int specLength;  // up to the template's "}"
};

inline SpecReading ReadSpecTail(const char* tail, int tailLength) noexcept {
    const SpecTemplate spec(tail, tailLength);
    if (!spec.IsUsable()) return {false, false, 0, 0};
    int counter = -1;
    const detail::TemplateGroup group = detail::ReadGroup(spec.Text() + 1, counter);
    if (group.spec == nullptr) return {true, false, 0, 0};
    const int start = static_cast<int>(group.spec - spec.Text()) - 2;  // behind "{$"
    const int length = static_cast<int>(detail::FindGroupEnd(group.spec) - group.spec);
    return {true, true, start, length};
}

}  // namespace Quillet::Tokens
