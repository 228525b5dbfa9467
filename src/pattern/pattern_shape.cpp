#include "pattern/pattern_shape.h"

#include <cstddef>
#include <cstring>

namespace Quillet::Tokens {

PatternShape& ShapeSlotFor(PatternShapes& shapes, const char* pattern) noexcept {
    // Patterns are rarely closer than 64 bytes apart; the low bits would mostly agree.
    const auto address = reinterpret_cast<std::uintptr_t>(pattern);
    return shapes.slots[(address >> 6) % PatternShapes::kSlots];
}

// The text is compared in full: the same address may hold another pattern by now.
bool KeepsShapeOf(const PatternShape& shape, const char* pattern) noexcept {
    return shape.pattern == pattern && pattern != nullptr && std::strcmp(pattern, shape.text) == 0;
}

ShapeRecorder::ShapeRecorder(PatternShape* slot, const char* pattern) noexcept
    : m_slot(slot), m_pattern(pattern) {
    if (m_slot == nullptr) return;
    m_slot->pattern = nullptr;
    m_slot->tokenCount = 0;
}

void ShapeRecorder::Add(const char* token, int tokenLength) noexcept {
    if (m_slot == nullptr) return;
    const std::ptrdiff_t start = token - m_pattern;
    if (m_slot->tokenCount == PatternShape::kMaxTokens ||
        start + tokenLength > PatternShape::kMaxLength) {
        m_slot = nullptr;
        return;
    }
    m_slot->tokens[m_slot->tokenCount++] = {static_cast<std::uint16_t>(start),
                                            static_cast<std::uint16_t>(tokenLength)};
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
