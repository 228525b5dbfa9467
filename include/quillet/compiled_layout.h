#pragma once

#include "quillet/export.h"
#include "quillet/pattern.h"

namespace Quillet {

// A layout read once. The constructor keeps its own copy of the pattern and resolves each
// token to the writer that expands it; Format then only writes. For every event, context,
// time zone and room, Format writes exactly the bytes, and returns exactly the count, that
// PatternToString::Convert gives for the same pattern with OnToken_Layout bound to the event.
//
// Format is const, allocates nothing and takes no lock of its own: one object may format
// from any number of threads at once. A moved-from layout formats as the empty pattern.
class QUILLET_API CompiledLayout {
  public:
    // A null pattern is the empty one. May allocate.
    explicit CompiledLayout(const char* pattern);
    CompiledLayout(const CompiledLayout& other);
    CompiledLayout(CompiledLayout&& other) noexcept;
    CompiledLayout& operator=(const CompiledLayout& other);
    CompiledLayout& operator=(CompiledLayout&& other) noexcept;
    ~CompiledLayout();

    // Writes the line for `event` into out[0, outSize), NUL-terminated when outSize > 0;
    // returns the characters written, the NUL not counted. Nothing is written when
    // outSize <= 0, and nothing behind the NUL is touched.
    QUILLET_HOT_CALL int Format(const LoggingEvent& event, char* out, int outSize) const;

    // The kept copy of the pattern (the empty text for a null pattern).
    const char* Pattern() const noexcept;

    // The number of tokens in the pattern, and how many of them write nothing on every line
    // (no layout token knows them, or their tail leaves their writer nothing to write).
    int TokenCount() const noexcept;
    int UnknownTokenCount() const noexcept;

  private:
    struct Program;
    Program* m_program;  // null after a move
};

}  // namespace Quillet
