/*
 * Notes where a pattern's tokens lie, in a slot that later expansions of the same text can reuse.
 * A null m_slot means that recording is off or given up. The slot's pattern stays null from the
 * constructor until End sets it last, so KeepsShapeOf rejects a half-filled shape.
 */
#include "pattern/pattern_shape.h"

#include <cstddef>
#include <cstring>

namespace Quillet::Tokens {

ShapeRecorder::ShapeRecorder(PatternShape* slot, const char* pattern) noexcept
    : m_slot(slot), m_pattern(pattern) {
    if (m_slot == nullptr) return;
    // A pattern too long for a shape is not recorded at all, and the shape that the slot
    // keeps for another pattern stays.
    if (strnlen(pattern, PatternShape::kMaxLength + 1) > PatternShape::kMaxLength) {
        m_slot = nullptr;
        return;
    }
    m_slot->pattern = nullptr;
    m_slot->tokenCount = 0;
    m_slot->tailStart = 0;
}

bool ShapeRecorder::Add(const char* token, int tokenLength) noexcept {
    if (m_slot == nullptr) return false;
    const std::ptrdiff_t start = token - m_pattern;
    if (m_slot->tokenCount == PatternShape::kMaxTokens ||
        start + tokenLength > PatternShape::kMaxLength) {
        m_slot = nullptr;
        return false;
    }
    const int runStart = m_slot->tailStart;
    // In "a{b}c" the token starts at 2, so its run has 2 - 1 - 0 = 1 character, without the brace,
    // and tailStart moves to 4, the "c".
    m_slot->tokens[m_slot->tokenCount++] = {m_pattern + runStart, token,
                                            static_cast<std::uint16_t>(start - 1 - runStart),
                                            static_cast<std::uint16_t>(tokenLength)};
    // Behind an unclosed token this is one past the NUL; lastUnclosed marks that no tail follows.
    m_slot->tailStart = static_cast<int>(start + tokenLength + 1);
    return true;
}

void ShapeRecorder::End(const char* patternEnd, bool lastUnclosed) noexcept {
    if (m_slot == nullptr) return;
    const std::ptrdiff_t length = patternEnd - m_pattern;
    if (length > PatternShape::kMaxLength) return;
    std::memcpy(m_slot->text, m_pattern, static_cast<std::size_t>(length));
    m_slot->text[length] = '\0';
    m_slot->length = static_cast<int>(length);
    m_slot->lastUnclosed = lastUnclosed;
    m_slot->pattern = m_pattern;
}

}  // namespace Quillet::Tokens
