#include "quillet/compiled_layout.h"

#include <cstring>
#include <string_view>
#include <utility>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "levels_time/local_time_cache.h"
#include "pattern/date_part_tokens.h"
#include "pattern/expansion_state.h"
#include "pattern/handler_families.h"
#include "pattern/layout_program.h"

namespace Quillet {

struct CompiledLayout::Program : Tokens::LayoutProgram {
    using LayoutProgram::LayoutProgram;
};

namespace {

using Tokens::DateBlockText;
using Tokens::ExpansionState;
using Tokens::Step;
using Tokens::TailSpan;
using Tokens::TokenSpec;

using detail::BoundedOut;

// Where the line's walk stands in the program's lists, which the steps read in their order.
struct ProgramCursor {
    const char* literal;
    const TailSpan* tail;
    const std::uint64_t* keyHash;
    const char* text;  // the kept pattern, where the tails lie

    // The step's spec as the program keeps it for a row whose writer reads its tail by `kUse`:
    // what ReadSpec gave for the tail when the layout was compiled.
    template <Tokens::TailUse kUse>
    QUILLET_FORCE_INLINE TokenSpec SpecOf(const Step& step) noexcept {
        TokenSpec spec{"", 0, 0, step.width, step.flags};
        if constexpr (kUse == Tokens::TailUse::Spec) {
            if ((step.flags & Tokens::kTakesTail) != 0) {
                spec.tail = text + tail->offset;
                spec.tailLength = static_cast<int>(tail->length);
                ++tail;
            }
        } else if constexpr (kUse == Tokens::TailUse::Key) {
            if (spec.HasKey()) spec.keyHash = *keyHash++;
        }
        return spec;
    }
};

// Row I's writer, called by its name, so that its fast path is inlined into the line's walk,
// with the spec that the program keeps for it.
template <class Family, std::size_t I>
QUILLET_FORCE_INLINE bool CallWriter(BoundedOut& out, const Step& step, ProgramCursor& at,
                                     const Tokens::TokenSource& source) {
    constexpr auto& row = Family::kRows[I];
    constexpr Tokens::TokenWriter write = row.write;
    write(out, at.SpecOf<row.tail>(step), source);
    return true;
}

template <class Family, std::size_t... I>
QUILLET_FORCE_INLINE bool WriteRowIn(BoundedOut& out, const Step& step, ProgramCursor& at,
                                     const Tokens::TokenSource& source, std::index_sequence<I...>) {
    return ((step.row == I && CallWriter<Family, I>(out, step, at, source)) || ...);
}

// The step's row's writer: the one that the layout handler calls for the token.
template <class... Families>
QUILLET_FORCE_INLINE void PutStep(Tokens::FamilyList<Families...>, BoundedOut& out,
                                  const Step& step, ProgramCursor& at,
                                  const Tokens::TokenSource& source) {
    int index = 0;
    (void)((step.family == index++ &&
            WriteRowIn<Families>(out, step, at, source,
                                 std::make_index_sequence<std::size(Families::kRows)>{})) ||
           ...);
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
        if (step->family == Tokens::kFractionFamily) {
            const Tokens::TokenRow& row = Tokens::FractionRowOf(*step);
            kept.fractions[fractionCount++] = {static_cast<unsigned char>(offset),
                                               static_cast<unsigned char>(row.width), row.zeroFill,
                                               static_cast<unsigned short>(row.divisor)};
            offset += row.width;
            continue;
        }
        const Tokens::TokenRow& row = Tokens::DateRowOf(*step);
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
// steps share one look at the thread's context (TokenSource).
int CompiledLayout::Format(const LoggingEvent& event, char* out, int outSize) const {
    if (outSize <= 0) return 0;
    BoundedOut line = BoundedOut::Over(out, outSize);
    if (m_program == nullptr) return line.Finish();
    const Tokens::ExpansionScope expansion;
    ExpansionState& state = expansion.State();
    const Tokens::LayoutProgram& program = *m_program;
    ProgramCursor at{program.literals.data(), program.tails.data(), program.keyHashes.data(),
                     program.text.c_str()};
    const Tokens::TokenSource source{&event, &event.time};
    const Step* step = program.steps.data();
    const Step* const end = step + program.steps.size();
    for (; step != end; ++step) {
        if (step->family == Tokens::kBlockStep) {
            if (PutBlock(line, step, program, at.literal, state, event)) {
                at.literal += step->flags;
                step += step->row;
            }
            continue;
        }
        line.Put(at.literal, step->runLength);
        at.literal += step->runLength;
        PutStep(Tokens::LayoutFamilies{}, line, *step, at, source);
    }
    line.Put(at.literal, static_cast<std::size_t>(program.tailLength));
    return line.Finish();
}

}  // namespace Quillet
