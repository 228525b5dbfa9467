#include "quillet/compiled_layout.h"

#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "levels_time/local_time_cache.h"
#include "pattern/date_part_tokens.h"
#include "pattern/expansion_cursor.h"
#include "pattern/expansion_state.h"
#include "pattern/layout_program.h"
#include "services/thread_context_view.h"

namespace Quillet {

struct CompiledLayout::Program : Tokens::LayoutProgram {
    using LayoutProgram::LayoutProgram;
};

namespace {

using Tokens::Block;
using Tokens::ExpansionState;
using Tokens::Op;
using Tokens::Step;

// A context value, or the plain stack top, as the standard rows write them.
QUILLET_FORCE_INLINE int WriteView(std::string_view text, char* out, int room) noexcept {
    return detail::WriteWithin(out, room,
                               [text](detail::BoundedOut& o) { o.Put(text.data(), text.size()); });
}

// An empty stack writes only the NUL, as WriteStackTop does.
QUILLET_OUT_OF_LINE int WriteStackTop(char* out, int room) {
    const std::string_view top = ThreadContextView::StackTop();
    if (top.empty()) {
        *out = '\0';
        return 0;
    }
    return WriteView(top, out, room);
}

QUILLET_OUT_OF_LINE int WriteThreadValue(std::uint64_t keyHash, char* out, int room) {
    return WriteView(ThreadContextView::MapValue(keyHash), out, room);
}

// The line's local time serves every date token once the first has refreshed it under the
// zone setting in force, as it serves Convert's tokens (WriteDatePart).
QUILLET_FORCE_INLINE int WriteDate(const Step& step, const ExpansionState& state,
                                   const LoggingEvent& event, char* out, int room) {
    const Times::LocalTimeCache& cache = state.localTime;
    if (cache.ServesWithoutCheck(event.time, state.active)) {
        return detail::WriteDecimalWithin(cache.parts[static_cast<int>(step.part)], step.width,
                                          true, out, room);
    }
    return Tokens::WriteDatePart(step.part, step.width, out, room, &event.time);
}

// A named level padded as WriteLevel pads it; a level without a name by the row's writer.
QUILLET_FORCE_INLINE int WriteLevel(const Step& step, const LoggingEvent& event, char* out,
                                    int room) {
    const Levels::LevelText name = Levels::NameTextOf(event.level);
    if (name.text == nullptr) return step.event(step.tail, step.tailLength, out, room, event);
    return detail::WriteWithin(out, room, [&](detail::BoundedOut& o) {
        detail::PutPadded(o, name.text, name.length, step.width, step.leftAligned);
    });
}

QUILLET_FORCE_INLINE int WriteLogger(const LoggingEvent& event, char* out, int room) {
    return WriteView(event.loggerName.View(), out, room);
}

int WriteStep(const Step& step, const ExpansionState& state, const LoggingEvent& event, char* out,
              int room) {
    switch (step.op) {
        case Op::Date:
            return WriteDate(step, state, event, out, room);
        case Op::Fraction:
            return detail::WriteDecimalWithin(event.milliseconds / step.divisor, step.width,
                                              step.zeroFill, out, room);
        case Op::ThreadId:
            return detail::WriteHexWithin(event.threadId, 4, out, room);
        case Op::Logger:
            return WriteLogger(event, out, room);
        case Op::Level:
            return WriteLevel(step, event, out, room);
        case Op::StackTop:
            return WriteStackTop(out, room);
        case Op::ThreadValue:
            return WriteThreadValue(step.keyHash, out, room);
        case Op::Standard:
            return step.standard(step.tail, step.tailLength, out, room);
        case Op::Event:
            return step.event(step.tail, step.tailLength, out, room, event);
        case Op::Handler:
            return Utility::OnToken_Layout(step.token, step.tokenLength, out, room, event);
        case Op::Nothing:
        case Op::Block:
            break;
    }
    return 0;
}

// The whole block, when it fits with its NUL and every value has its ordinary width (the
// year 0 to 9999, the milliseconds below 1000); false leaves the block's steps to write. The
// digits are the direct writers', each slot an output of exactly its width.
bool WriteBlock(const Block& block, ExpansionState& state, const LoggingEvent& event, char* out,
                int room) {
    if (block.length >= room || event.milliseconds > 999) return false;
    Times::LocalTimeCache& cache = state.localTime;
    if (cache.Refresh(event.time, state.active) == Times::LocalTimeCache::Result::Refused) {
        return false;
    }
    if (static_cast<unsigned>(cache.parts[static_cast<int>(Times::DatePart::Year)]) > 9999u) {
        return false;
    }
    detail::CopyBlock(out, block.text, static_cast<std::size_t>(block.length));
    const unsigned milliseconds = event.milliseconds;
    for (int i = 0; i < block.slotCount; ++i) {
        const Block::Slot& slot = block.slots[i];
        const unsigned value = !slot.fraction
                                   ? static_cast<unsigned>(cache.parts[static_cast<int>(slot.part)])
                               : slot.divisor == 1 ? milliseconds
                                                   : milliseconds / slot.divisor;
        char* at = out + slot.offset;
        detail::BoundedOut digits{at, at, at + slot.width};
        detail::WriteDecimal(digits, value, false, {slot.width, slot.zeroFill});
    }
    out[block.length] = '\0';
    return true;
}

}  // namespace

CompiledLayout::CompiledLayout(const char* pattern) : m_program(new Program(pattern)) {}

CompiledLayout::CompiledLayout(const CompiledLayout& other)
    : m_program(new Program(other.Pattern())) {}

CompiledLayout::CompiledLayout(CompiledLayout&& other) noexcept : m_program(other.m_program) {
    other.m_program = nullptr;
}

CompiledLayout& CompiledLayout::operator=(const CompiledLayout& other) {
    if (this != &other) {
        Program* copy = new Program(other.Pattern());
        delete m_program;
        m_program = copy;
    }
    return *this;
}

CompiledLayout& CompiledLayout::operator=(CompiledLayout&& other) noexcept {
    if (this != &other) {
        delete m_program;
        m_program = other.m_program;
        other.m_program = nullptr;
    }
    return *this;
}

CompiledLayout::~CompiledLayout() {
    delete m_program;
}

const char* CompiledLayout::Pattern() const noexcept {
    return m_program != nullptr ? m_program->text.c_str() : "";
}

int CompiledLayout::TokenCount() const noexcept {
    return m_program != nullptr ? m_program->tokenCount : 0;
}

int CompiledLayout::UnknownTokenCount() const noexcept {
    return m_program != nullptr ? m_program->unknownCount : 0;
}

// One expansion, as Convert's: the date parts check the zone once per line.
int CompiledLayout::Format(const LoggingEvent& event, char* out, int outSize) const {
    if (outSize <= 0) return 0;
    if (m_program == nullptr) {
        *out = '\0';
        return 0;
    }
    const Tokens::ExpansionScope expansion;
    ExpansionState& state = expansion.State();
    char* at = out;
    int room = outSize;
    const Step* step = m_program->steps.data();
    const Step* const end = step + m_program->steps.size();
    for (; step != end; ++step) {
        if (step->op == Op::Block) {
            const Block& block = m_program->blocks[static_cast<std::size_t>(step->block)];
            if (WriteBlock(block, state, event, at, room)) {
                at += block.length;
                room -= block.length;
                step += step->stepCount;
            }
            continue;
        }
        const int copied = Tokens::CopyRunAt(at, room, step->run, step->runLength);
        at += copied;
        room -= copied;
        const int written = Tokens::WrittenWithin(WriteStep(*step, state, event, at, room), room);
        at += written;
        room -= written;
    }
    at += Tokens::CopyRunAt(at, room, m_program->tail, m_program->tailLength);
    *at = '\0';
    return static_cast<int>(at - out);
}

}  // namespace Quillet
