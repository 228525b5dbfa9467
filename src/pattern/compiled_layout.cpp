#include "quillet/compiled_layout.h"

#include <cstring>
#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "levels_time/local_time_cache.h"
#include "pattern/date_part_tokens.h"
#include "pattern/expansion_cursor.h"
#include "pattern/expansion_state.h"
#include "pattern/layout_program.h"
#include "services/thread_context_state.h"

namespace Quillet {

struct CompiledLayout::Program : Tokens::LayoutProgram {
    using LayoutProgram::LayoutProgram;
};

namespace {

using Tokens::Block;
using Tokens::ExpansionState;
using Tokens::Op;
using Tokens::Step;

using detail::BoundedOut;

// A row's writer, called as a handler is called: with the room left, the NUL's byte counted,
// and its count kept inside that room.
template <class Writer>
QUILLET_FORCE_INLINE void PutByHandler(BoundedOut& out, Writer write) {
    const int room = static_cast<int>(out.Room()) + 1;
    out.cursor += Tokens::WrittenWithin(write(out.cursor, room), room);
}

QUILLET_FORCE_INLINE void PutView(BoundedOut& out, std::string_view text) noexcept {
    out.Put(text.data(), text.size());
}

// The line's local time serves every date token once the first has refreshed it under the
// zone setting in force, as it serves Convert's tokens (WriteDatePart).
QUILLET_FORCE_INLINE void PutDate(BoundedOut& out, const Step& step, const ExpansionState& state,
                                  const LoggingEvent& event) {
    const Times::LocalTimeCache& cache = state.localTime;
    if (cache.ServesWithoutCheck(event.time, state.numbers.active)) {
        const auto value = static_cast<std::uint32_t>(cache.parts[static_cast<int>(step.part)]);
        detail::WriteDecimal(out, value, true, {step.width, true});
        return;
    }
    PutByHandler(out, [&](char* at, int room) {
        return Tokens::WriteDatePart(step.part, step.width, at, room, &event.time);
    });
}

// A named level by the padded names that WriteLevel writes too; a level without a name by the
// row's writer (CompiledLayoutTest.OddCasesEqualConvertAtEveryRoom holds the two to Convert).
QUILLET_FORCE_INLINE void PutLevel(BoundedOut& out, const Step& step, const LoggingEvent& event) {
    const int index = Levels::IndexOf(event.level);
    if (index < 0) {
        PutByHandler(out, [&](char* at, int room) {
            return step.event(step.tail, step.tailLength, at, room, event);
        });
        return;
    }
    Tokens::PutPaddedLevel(out, index, step.width, step.leftAligned);
}

// Each step writes what the row's writer writes, cut where the room ends; the direct steps
// (Direct) write on the line's one output with the writers that the rows' writers use.
QUILLET_FORCE_INLINE void PutStep(BoundedOut& out, const Step& step, const ExpansionState& state,
                                  const LoggingEvent& event,
                                  const ThreadContextView::ThreadState* context) {
    switch (step.op) {
        case Op::Date:
            PutDate(out, step, state, event);
            return;
        case Op::Fraction:
            detail::WriteDecimal(out, static_cast<std::uint32_t>(event.milliseconds / step.divisor),
                                 true, {step.width, step.zeroFill});
            return;
        case Op::ThreadId:
            detail::WriteHex(out, event.threadId, true, {4, true});
            return;
        case Op::Logger:
            PutView(out, event.loggerName.View());
            return;
        case Op::Level:
            PutLevel(out, step, event);
            return;
        case Op::StackTop:
            PutView(out, ThreadContextView::StackTopOf(context));
            return;
        case Op::ThreadValue:
            PutView(out, ThreadContextView::MapValueOf(context, step.keyHash));
            return;
        case Op::Standard:
            PutByHandler(out, [&](char* at, int room) {
                return step.standard(step.tail, step.tailLength, at, room);
            });
            return;
        case Op::Event:
            PutByHandler(out, [&](char* at, int room) {
                return step.event(step.tail, step.tailLength, at, room, event);
            });
            return;
        case Op::Nothing:
        case Op::Block:
            return;
    }
}

// The block's text: most blocks are 17 to 32 characters long, which two overlapping moves
// copy without a library call.
QUILLET_FORCE_INLINE void CopyBlockText(char* out, const char* text, int count) noexcept {
    const auto length = static_cast<std::size_t>(count);
    if (length > 16 && length <= 32) {
        std::memcpy(out, text, 16);
        std::memcpy(out + length - 16, text + length - 16, 16);
    } else {
        detail::CopyBlock(out, text, length);
    }
}

// A blank-filled fraction ("fff", "ff") through the general writer, in exactly its width.
QUILLET_OUT_OF_LINE void PutBlankFilled(char* at, unsigned value, int width) noexcept {
    BoundedOut digits{at, at, at + width};
    detail::WriteDecimal(digits, value, false, {width, false});
}

// The block's literal text with the digits of its date parts, kept for the parts it shows;
// false when the year has more digits than its slots.
QUILLET_OUT_OF_LINE bool RenderDates(Tokens::DateBlockText& kept, const Block& block,
                                     const int* parts) noexcept {
    const auto year = static_cast<unsigned>(parts[static_cast<int>(Times::DatePart::Year)]);
    if (year >= block.yearLimit) return false;
    std::memcpy(kept.text, block.text, sizeof kept.text);
    for (int i = 0; i < block.dateCount; ++i) {
        const Block::DateSlot& slot = block.dates[i];
        const auto value = static_cast<std::uint32_t>(parts[static_cast<int>(slot.part)]);
        detail::WriteDecimalDigitsExactly(kept.text + slot.offset + slot.width, value, slot.width);
    }
    std::memcpy(kept.parts, parts, sizeof kept.parts);
    kept.blockId = block.id;
    return true;
}

// The whole block, when it fits and every value has its ordinary width (the year within its
// slots, the milliseconds below 1000): then each slot's value has exactly the slot's digits
// (HasFixedWidth), which the direct writer puts in place. False leaves the block's steps to
// write.
bool PutBlock(BoundedOut& out, const Block& block, ExpansionState& state,
              const LoggingEvent& event) {
    if (static_cast<std::size_t>(block.length) > out.Room() || event.milliseconds > 999) {
        return false;
    }
    Times::LocalTimeCache& cache = state.localTime;
    if (cache.Refresh(event.time, state.numbers.active) == Times::LocalTimeCache::Result::Refused) {
        return false;
    }
    Tokens::DateBlockText& kept = state.dateBlock;
    if (kept.blockId != block.id || std::memcmp(kept.parts, cache.parts, sizeof kept.parts) != 0) {
        if (!RenderDates(kept, block, cache.parts)) return false;
    }
    char* const at = out.cursor;
    CopyBlockText(at, kept.text, block.length);
    const unsigned milliseconds = event.milliseconds;
    for (int i = 0; i < block.fractionCount; ++i) {
        const Block::FractionSlot& slot = block.fractions[i];
        const unsigned value = slot.divisor == 1 ? milliseconds : milliseconds / slot.divisor;
        if (slot.zeroFill) {
            detail::WriteDecimalDigitsExactly(at + slot.offset + slot.width, value, slot.width);
        } else {
            PutBlankFilled(at + slot.offset, value, slot.width);
        }
    }
    out.cursor = at + block.length;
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

// One expansion, as Convert's: the date parts check the zone once per line, and the context
// steps share one look at the thread's context.
int CompiledLayout::Format(const LoggingEvent& event, char* out, int outSize) const {
    if (outSize <= 0) return 0;
    BoundedOut line = BoundedOut::Over(out, outSize);
    if (m_program == nullptr) return line.Finish();
    const Tokens::ExpansionScope expansion;
    ExpansionState& state = expansion.State();
    const ThreadContextView::ThreadState* const context =
        m_program->readsContext ? ThreadContextView::CurrentState() : nullptr;
    const Step* step = m_program->steps.data();
    const Step* const end = step + m_program->steps.size();
    for (; step != end; ++step) {
        if (step->op == Op::Block) {
            const Block& block = m_program->blocks[static_cast<std::size_t>(step->block)];
            if (PutBlock(line, block, state, event)) step += step->stepCount;
            continue;
        }
        line.Put(step->run, static_cast<std::size_t>(step->runLength));
        PutStep(line, *step, state, event, context);
    }
    line.Put(m_program->tail, static_cast<std::size_t>(m_program->tailLength));
    return line.Finish();
}

}  // namespace Quillet
