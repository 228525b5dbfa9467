#include "quillet/compiled_layout.h"

#include <string_view>

#include "pattern/date_part_tokens.h"
#include "pattern/expansion_cursor.h"
#include "pattern/expansion_state.h"
#include "pattern/layout_program.h"
#include "pattern/level_names.h"
#include "pattern/token_text.h"
#include "pattern/token_writer.h"
#include "services/counted_chars.h"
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

// An empty stack writes only the NUL, as the layout handler does.
QUILLET_OUT_OF_LINE int WriteStackTop(char* out, int room) {
    const std::string_view top = ThreadContextView::StackTop();
    if (top.empty()) {
        *out = '\0';
        return 0;
    }
    return Tokens::WriteText(top.data(), static_cast<int>(top.size()), out, room);
}

// The line's local time serves every date token once the first has refreshed it under the
// zone setting in force, as it serves Convert's tokens.
inline int WriteDate(const Step& step, const ExpansionState& state, const LoggingEvent& event,
                     char* out, int room) {
    const Tokens::LocalTimeCache& cache = state.localTime;
    if (cache.valid && cache.seconds == event.time && cache.checkedIn == state.active) {
        return Tokens::WriteDecimal(cache.parts[static_cast<int>(step.part)], step.width, true, out,
                                    room);
    }
    return Tokens::WriteDatePart(step.part, step.width, out, room, &event.time);
}

// A named level written whole, alone or padded; anything else (a level without a name, a
// cut) as the layout handler writes it.
inline int WriteLevel(const Step& step, const LoggingEvent& event, char* out, int room) {
    const Levels::LevelText name = Levels::NameTextOf(event.level);
    const int pad = step.width > name.length ? step.width - name.length : 0;
    if (name.text == nullptr || name.length + pad >= room) {
        return Utility::OnToken_Layout(step.token, step.tokenLength, out, room, event);
    }
    const auto length = static_cast<std::size_t>(name.length);
    const auto padLength = static_cast<std::size_t>(pad);
    if (step.leftAligned) {
        detail::CopyShortBlock(out, name.text, length);
        detail::FillShortBlock(out + length, ' ', padLength);
    } else {
        detail::FillShortBlock(out, ' ', padLength);
        detail::CopyShortBlock(out + padLength, name.text, length);
    }
    out[length + padLength] = '\0';
    return name.length + pad;
}

inline int WriteStep(const Step& step, const ExpansionState& state, const LoggingEvent& event,
                     char* out, int room) {
    switch (step.op) {
        case Op::Date:
            return WriteDate(step, state, event, out, room);
        case Op::Fraction:
            return Tokens::WriteDecimal(event.milliseconds / step.divisor, step.width,
                                        step.zeroFill, out, room);
        case Op::ThreadId:
            return Tokens::WriteHexZeroFilled(event.threadId, 4, out, room);
        case Op::Logger: {
            const char* characters = event.loggerName.GetString();
            return Tokens::CopyWithin(
                characters, Brontal::Utility::String::detail::LengthOf(characters), out, room);
        }
        case Op::Level:
            return WriteLevel(step, event, out, room);
        case Op::StackTop:
            return WriteStackTop(out, room);
        case Op::Handler:
            return Utility::OnToken_Layout(step.token, step.tokenLength, out, room, event);
        case Op::Nothing:
        case Op::Block:
            break;
    }
    return 0;
}

// `value` in `width` characters, zero- or blank-filled; the caller has checked that it fits.
inline void PutFixed(char* out, unsigned value, int width, bool zeroFill) noexcept {
    const char fill = zeroFill ? '0' : ' ';
    switch (width) {
        case 4:
            Tokens::PutDigitPair(out, value / 100);
            Tokens::PutDigitPair(out + 2, value % 100);
            return;
        case 3:
            out[0] = value >= 100 ? static_cast<char>('0' + value / 100) : fill;
            if (value >= 10 || zeroFill) {
                Tokens::PutDigitPair(out + 1, value % 100);
            } else {
                out[1] = fill;
                out[2] = static_cast<char>('0' + value);
            }
            return;
        case 2:
            if (value >= 10 || zeroFill) {
                Tokens::PutDigitPair(out, value);
            } else {
                out[0] = fill;
                out[1] = static_cast<char>('0' + value);
            }
            return;
        default:
            out[0] = static_cast<char>('0' + value);
    }
}

// The whole block, when it fits with its NUL and every value has its ordinary width (the
// year 0 to 9999, the milliseconds below 1000); false leaves the block's steps to write.
bool WriteBlock(const Block& block, ExpansionState& state, const LoggingEvent& event, char* out,
                int room) {
    if (block.length >= room || event.milliseconds > 999) return false;
    const int* parts = Tokens::LocalTimeParts(state, event.time);
    if (parts == nullptr || static_cast<unsigned>(parts[0]) > 9999u) return false;
    detail::CopyBlock(out, block.text, static_cast<std::size_t>(block.length));
    for (int i = 0; i < block.slotCount; ++i) {
        const Block::Slot& slot = block.slots[i];
        const unsigned milliseconds = event.milliseconds;
        const unsigned value = slot.source == Block::Milliseconds ? milliseconds
                               : slot.source == Block::Hundredths ? milliseconds / 10
                               : slot.source == Block::Tenths
                                   ? milliseconds / 100
                                   : static_cast<unsigned>(parts[slot.source]);
        PutFixed(out + slot.offset, value, slot.width, slot.zeroFill);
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
