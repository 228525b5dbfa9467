#include "quillet/compiled_layout.h"

#include <cstring>
#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "levels_time/local_time_cache.h"
#include "pattern/date_part_tokens.h"
#include "pattern/expansion_state.h"
#include "pattern/layout_program.h"
#include "services/thread_context_state.h"

namespace Quillet {

struct CompiledLayout::Program : Tokens::LayoutProgram {
    using LayoutProgram::LayoutProgram;
};

namespace {

using Tokens::DateBlockText;
using Tokens::ExpansionState;
using Tokens::Op;
using Tokens::Step;
using Tokens::TailSpan;

using detail::BoundedOut;

// Where the line's walk stands in the program's lists, which the steps read in their order.
struct ProgramCursor {
    const char* literal;
    const TailSpan* tail;
    const std::uint64_t* keyHash;
    const char* text;  // the kept pattern, where the tails lie

    // The step's tail, the empty one when the step takes none.
    TailSpan TailOf(const Step& step) noexcept {
        if ((step.flags & Tokens::kTakesTail) == 0) return {0, 0};
        return *tail++;
    }
};

QUILLET_FORCE_INLINE void PutView(BoundedOut& out, std::string_view text) noexcept {
    out.Put(text.data(), text.size());
}

// The line's local time serves every date token once the first has refreshed it under the
// zone setting in force, as it serves Convert's tokens (WriteDatePart).
QUILLET_FORCE_INLINE void PutDate(BoundedOut& out, const Step& step, const ExpansionState& state,
                                  const LoggingEvent& event) {
    const Tokens::DatePartToken& row = Tokens::DateRowOf(step);
    const Times::LocalTimeCache& cache = state.localTime;
    if (cache.ServesWithoutCheck(event.time, state.numbers.active)) {
        const auto value = static_cast<std::uint32_t>(cache.parts[static_cast<int>(row.part)]);
        detail::WriteDecimal(out, value, true, {row.width, true});
        return;
    }
    Tokens::WriteDatePart(out, row.part, row.width, &event.time);
}

// A named level by the padded names that WriteLevel writes too; a level without a name by the
// row's writer (CompiledLayoutTest.OddCasesEqualConvertAtEveryRoom holds the two to Convert).
QUILLET_FORCE_INLINE void PutLevel(BoundedOut& out, const Step& step, TailSpan tail,
                                   const char* text, const LoggingEvent& event) {
    const int index = Levels::IndexOf(event.level);
    if (index < 0) {
        Tokens::kEventTokens[step.row].write(out, text + tail.offset, static_cast<int>(tail.length),
                                             event);
        return;
    }
    Tokens::PutPaddedLevel(out, index, step.width, (step.flags & Tokens::kLeftAligned) != 0);
}

// Each step writes what the row's writer writes, cut where the room ends; the direct steps
// (Direct) write on the line's one output with the writers that the rows' writers use.
QUILLET_FORCE_INLINE void PutStep(BoundedOut& out, const Step& step, ProgramCursor& at,
                                  const ExpansionState& state, const LoggingEvent& event,
                                  const ThreadContextView::ThreadState* context) {
    switch (step.op) {
        case Op::Date:
            PutDate(out, step, state, event);
            return;
        case Op::Fraction: {
            const Tokens::FractionToken& row = Tokens::FractionRowOf(step);
            detail::WriteDecimal(out, static_cast<std::uint32_t>(event.milliseconds / row.divisor),
                                 true, {row.width, row.zeroFill});
            return;
        }
        case Op::ThreadId:
            detail::WriteHex(out, event.threadId, true, {4, true});
            return;
        case Op::Logger:
            PutView(out, event.loggerName.View());
            return;
        case Op::Level:
            PutLevel(out, step, at.TailOf(step), at.text, event);
            return;
        case Op::StackTop:
            PutView(out, ThreadContextView::StackTopOf(context));
            return;
        case Op::ThreadValue:
            PutView(out, ThreadContextView::MapValueOf(context, *at.keyHash++));
            return;
        case Op::Standard: {
            const TailSpan tail = at.TailOf(step);
            Tokens::kStandardTokens[step.row].write(out, at.text + tail.offset,
                                                    static_cast<int>(tail.length));
            return;
        }
        case Op::Event: {
            const TailSpan tail = at.TailOf(step);
            Tokens::kEventTokens[step.row].write(out, at.text + tail.offset,
                                                 static_cast<int>(tail.length), event);
            return;
        }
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

// The block's literal text with the digits of its date parts, kept for the parts it shows,
// and where its fractions go; false when a year has more digits than its slot.
QUILLET_OUT_OF_LINE bool RenderDates(DateBlockText& kept, const Step* head, const char* literal,
                                     std::uint64_t programId, std::uint32_t blockStep,
                                     const int* parts) noexcept {
    const auto year = static_cast<unsigned>(parts[static_cast<int>(Times::DatePart::Year)]);
    int offset = 0;
    int fractionCount = 0;
    for (const Step* step = head + 1; step <= head + head->row; ++step) {
        std::memcpy(kept.text + offset, literal, step->runLength);
        literal += step->runLength;
        offset += static_cast<int>(step->runLength);
        if (step->op == Op::Fraction) {
            const Tokens::FractionToken& row = Tokens::FractionRowOf(*step);
            kept.fractions[fractionCount++] = {static_cast<unsigned char>(offset),
                                               static_cast<unsigned char>(row.width), row.zeroFill,
                                               static_cast<unsigned short>(row.divisor)};
            offset += row.width;
            continue;
        }
        const Tokens::DatePartToken& row = Tokens::DateRowOf(*step);
        if (row.part == Times::DatePart::Year && year >= detail::kPowersOf10[row.width]) {
            kept.programId = 0;
            return false;
        }
        const auto value = static_cast<std::uint32_t>(parts[static_cast<int>(row.part)]);
        detail::WriteDecimalDigitsExactly(kept.text + offset + row.width, value, row.width);
        offset += row.width;
    }
    kept.fractionCount = fractionCount;
    std::memcpy(kept.parts, parts, sizeof kept.parts);
    kept.programId = programId;
    kept.blockStep = blockStep;
    return true;
}

// The whole block, when it fits and every value has its ordinary width (the year within its
// slots, the milliseconds below 1000): then each slot's value has exactly the slot's digits
// (HasFixedWidth), which the direct writer puts in place. False leaves the block's steps to
// write.
bool PutBlock(BoundedOut& out, const Step* head, const Tokens::LayoutProgram& program,
              const char* literal, ExpansionState& state, const LoggingEvent& event) {
    if (static_cast<std::size_t>(head->width) > out.Room() || event.milliseconds > 999) {
        return false;
    }
    Times::LocalTimeCache& cache = state.localTime;
    if (cache.Refresh(event.time, state.numbers.active) == Times::LocalTimeCache::Result::Refused) {
        return false;
    }
    DateBlockText& kept = state.dateBlock;
    const auto blockStep = static_cast<std::uint32_t>(head - program.steps.data());
    if (kept.programId != program.id || kept.blockStep != blockStep ||
        std::memcmp(kept.parts, cache.parts, sizeof kept.parts) != 0) {
        if (!RenderDates(kept, head, literal, program.id, blockStep, cache.parts)) return false;
    }
    char* const at = out.cursor;
    CopyBlockText(at, kept.text, head->width);
    const unsigned milliseconds = event.milliseconds;
    for (int i = 0; i < kept.fractionCount; ++i) {
        const DateBlockText::FractionSlot& slot = kept.fractions[i];
        const unsigned value = slot.divisor == 1 ? milliseconds : milliseconds / slot.divisor;
        if (slot.zeroFill) {
            detail::WriteDecimalDigitsExactly(at + slot.offset + slot.width, value, slot.width);
        } else {
            PutBlankFilled(at + slot.offset, value, slot.width);
        }
    }
    out.cursor = at + head->width;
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
    const Tokens::LayoutProgram& program = *m_program;
    ProgramCursor at{program.literals.data(), program.tails.data(), program.keyHashes.data(),
                     program.text.c_str()};
    const Step* step = program.steps.data();
    const Step* const end = step + program.steps.size();
    for (; step != end; ++step) {
        if (step->op == Op::Block) {
            if (PutBlock(line, step, program, at.literal, state, event)) {
                at.literal += step->flags;
                step += step->row;
            }
            continue;
        }
        line.Put(at.literal, step->runLength);
        at.literal += step->runLength;
        PutStep(line, *step, at, state, event, context);
    }
    line.Put(at.literal, static_cast<std::size_t>(program.tailLength));
    return line.Finish();
}

}  // namespace Quillet
