#pragma once

#include <cstdint>
#include <cstring>

namespace Quillet::Tokens {

// Where the tokens of a pattern lie. A thread keeps the shapes of the patterns it expanded
// last, so that a pattern met again (the same address holding the same text) is expanded
// from its shape instead of being searched character by character.
struct PatternShape {
    static constexpr int kMaxLength = 255;
    static constexpr int kMaxTokens = 32;
    // Where in the pattern (at the address the shape is kept for) the parts of a token lie,
    // as pointers: the expansion from the shape then adds nothing to reach them.
    struct Token {
        const char* run;    // the literal text before the token
        const char* token;  // its first character, behind the "{"
        std::uint16_t runLength;
        std::uint16_t length;
    };

    const char* pattern;  // null while no shape is kept
    int length;           // characters, the NUL not counted
    int tailStart;        // the literal text behind the last token
    int tokenCount;
    bool lastUnclosed;  // the last token runs to the pattern's end: no literal text follows
    Token tokens[kMaxTokens];
    char text[kMaxLength + 1];
};

// A few shapes per thread, chosen by the pattern's address.
struct PatternShapes {
    static constexpr int kSlots = 4;
    PatternShape slots[kSlots];
};

// The slot for `pattern`; it holds the pattern's shape when KeepsShapeOf says so. Patterns
// are rarely closer than 64 bytes apart; the low bits of their addresses would mostly agree.
inline PatternShape& ShapeSlotFor(PatternShapes& shapes, const char* pattern) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(pattern);
    return shapes.slots[(address >> 6) % PatternShapes::kSlots];
}

// The text is compared in full: the same address may hold another pattern by now.
inline bool KeepsShapeOf(const PatternShape& shape, const char* pattern) noexcept {
    return shape.pattern == pattern && pattern != nullptr && std::strcmp(pattern, shape.text) == 0;
}

// Records a pattern's shape while it is walked: the constructor forgets what the slot held
// (unless the pattern is too long to be kept), Add notes each token, End keeps the shape.
// Add returns false once the pattern has outgrown a shape; the walk then calls neither Add
// nor End again. The pattern must not be null.
class ShapeRecorder {
  public:
    ShapeRecorder(PatternShape* slot, const char* pattern) noexcept;
    bool IsRecording() const noexcept { return m_slot != nullptr; }
    bool Add(const char* token, int tokenLength) noexcept;
    void End(const char* patternEnd, bool lastUnclosed) noexcept;

  private:
    PatternShape* m_slot;
    const char* m_pattern;
};

}  // namespace Quillet::Tokens
