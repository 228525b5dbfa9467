#include "pattern/layout_program.h"

#include <algorithm>
#include <atomic>
#include <string_view>

#include "format/integer_text.h"
#include "levels_time/level_names.h"
#include "pattern/handler_families.h"
#include "pattern/pattern_check.h"
#include "pattern/pattern_scanner.h"
#include "quillet/thread_context.h"

namespace Quillet::Tokens {

namespace {

// The row's direct step when the token has its plain form (Direct), else the row's writer.
void ResolveDirect(Step& step, Direct direct) {
    std::string_view key;
    WidthTail width{};
    switch (direct) {
        case Direct::ThreadId:
            if (step.tailLength == 0) step.op = Op::ThreadId;
            return;
        case Direct::Logger:
            if (step.tailLength == 0) step.op = Op::Logger;
            return;
        case Direct::Level:
            if (ReadWidthTail(step.tail, step.tailLength, width) &&
                width.width <= Levels::kPaddedWidth) {
                step.op = Op::Level;
                step.width = static_cast<unsigned char>(width.width);
                step.leftAligned = width.leftAligned;
            }
            return;
        case Direct::StackTop:
            if (step.tailLength == 0) step.op = Op::StackTop;
            return;
        case Direct::ThreadValue:
            if (ReadContextKey(step.tail, step.tailLength, key)) {
                step.op = Op::ThreadValue;
                step.keyHash = KeyHash(key);
            }
            return;
        case Direct::None:
            return;
    }
}

void ResolveRow(Step& step, const StandardToken& row) {
    step.op = Op::Standard;
    step.standard = row.write;
    ResolveDirect(step, row.direct);
}

void ResolveRow(Step& step, const EventToken& row) {
    step.op = Op::Event;
    step.event = row.write;
    ResolveDirect(step, row.direct);
}

void ResolveRow(Step& step, const DatePartToken& row) {
    step.op = Op::Date;
    step.part = row.part;
    step.width = static_cast<unsigned char>(row.width);
    step.zeroFill = true;
}

void ResolveRow(Step& step, const FractionToken& row) {
    step.op = Op::Fraction;
    step.width = static_cast<unsigned char>(row.width);
    step.zeroFill = row.zeroFill;
    step.divisor = row.divisor;
}

// The row that the layout handler writes the token with.
void Resolve(Step& step) {
    step.op = Op::Nothing;
    const std::string_view token(step.token, static_cast<std::size_t>(step.tokenLength));
    UseMatchingRow(LayoutFamilies{}, token, [&step](auto family, int index) {
        const auto& row = decltype(family)::kRows[index];
        const int nameLength = static_cast<int>(row.name.size());
        step.tail = step.token + nameLength;
        step.tailLength = step.tokenLength - nameLength;
        ResolveRow(step, row);
    });
}

constexpr unsigned kMaxMilliseconds = 999;  // a larger value leaves the block unwritten
constexpr unsigned kMaxDayPart = 60;        // months, days, hours, minutes, seconds (a leap one)

// A token whose zero-filled or blank-filled width every ordinary value fills exactly: a date
// part of two digits or more (the year: of any width, checked on each line), a fraction whose
// largest value fits its width.
bool HasFixedWidth(const Step& step) noexcept {
    const unsigned widthLimit = step.width < 10 ? detail::kPowersOf10[step.width] : 0;
    if (step.op == Op::Fraction) return kMaxMilliseconds / step.divisor < widthLimit;
    if (step.op != Op::Date || step.width == 0) return false;
    return step.part == Times::DatePart::Year || kMaxDayPart < widthLimit;
}

// Adds the step (its run and its digits) to the block; false when the block is full.
bool Append(Block& block, const Step& step) {
    if (block.length + step.runLength + step.width > Block::kMaxLength ||
        block.dateCount == Block::kMaxSlots || block.fractionCount == Block::kMaxSlots) {
        return false;
    }
    std::copy(step.run, step.run + step.runLength, block.text + block.length);
    block.length += step.runLength;
    const auto offset = static_cast<unsigned char>(block.length);
    block.length += step.width;
    if (step.op == Op::Fraction) {
        block.fractions[block.fractionCount++] = {offset, step.width, step.zeroFill,
                                                  static_cast<unsigned short>(step.divisor)};
        return true;
    }
    block.dates[block.dateCount++] = {offset, step.width, step.part};
    if (step.part == Times::DatePart::Year) {
        const unsigned limit = detail::kPowersOf10[step.width];
        if (limit < block.yearLimit) block.yearLimit = limit;
    }
    return true;
}

std::uint64_t NewBlockId() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Puts a block step before every run of two or more fixed-width steps.
std::vector<Step> WithBlocks(const std::vector<Step>& steps, std::vector<Block>& blocks) {
    std::vector<Step> out;
    for (std::size_t i = 0; i < steps.size();) {
        Block block{};
        block.yearLimit = detail::kPowersOf10[9];
        std::size_t end = i;
        while (end < steps.size() && HasFixedWidth(steps[end]) && Append(block, steps[end]))
            ++end;
        if (end - i >= 2) {
            Step head{};
            head.op = Op::Block;
            head.block = static_cast<int>(blocks.size());
            head.stepCount = static_cast<int>(end - i);
            block.id = NewBlockId();
            blocks.push_back(block);
            out.push_back(head);
            out.insert(out.end(), steps.begin() + static_cast<std::ptrdiff_t>(i),
                       steps.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        } else {
            out.push_back(steps[i++]);
        }
    }
    return out;
}

}  // namespace

LayoutProgram::LayoutProgram(const char* pattern) : text(pattern != nullptr ? pattern : "") {
    TokenWalk walk(text.c_str());
    TokenSpan span{};
    std::vector<Step> plain;
    while (walk.Next(span)) {
        Step step{};
        step.run = text.c_str() + span.runStart;
        step.runLength = span.runLength;
        step.token = text.c_str() + span.start;
        step.tokenLength = span.length;
        const PatternTokenInfo info =
            ClassifyToken(step.token, step.tokenLength, enPatternKind::Layout, nullptr, 0);
        if (info.effect == enTokenEffect::WritesNothing) ++unknownCount;
        Resolve(step);
        readsContext = readsContext || step.op == Op::StackTop || step.op == Op::ThreadValue;
        plain.push_back(step);
    }
    tokenCount = static_cast<int>(plain.size());
    steps = WithBlocks(plain, blocks);
    tail = text.c_str() + walk.TailStart();
    tailLength = walk.Length() - walk.TailStart();
}

}  // namespace Quillet::Tokens
