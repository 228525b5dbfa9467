#include "pattern/layout_program.h"

#include <string_view>

#include "pattern/pattern_check.h"

namespace Quillet::Tokens {

namespace {

struct DateWord {
    std::string_view name;
    DatePart part;
    int width;
};

constexpr DateWord kDateWords[] = {
    {"yyyy", DatePart::Year, 4}, {"MM", DatePart::Month, 2},  {"M", DatePart::Month, 0},
    {"dd", DatePart::Day, 2},    {"d", DatePart::Day, 0},     {"HH", DatePart::Hour, 2},
    {"mm", DatePart::Minute, 2}, {"ss", DatePart::Second, 2},
};

// The writer of a known token: the plain forms of the hot tokens directly, every other one
// through the layout handler.
void Resolve(Step& step, const PatternTokenInfo& info) {
    const std::string_view token(step.token, static_cast<std::size_t>(step.tokenLength));
    step.op = Op::Handler;
    if (info.effect == enTokenEffect::WritesNothing) {
        step.op = Op::Nothing;
    } else if (info.family == enTokenFamily::DatePart) {
        for (const DateWord& word : kDateWords) {
            if (token != word.name) continue;
            step.op = Op::Date;
            step.part = word.part;
            step.width = static_cast<unsigned char>(word.width);
            step.zeroFill = true;
        }
    } else if (info.family == enTokenFamily::Fraction) {
        constexpr int kDivisors[] = {100, 10, 1};
        step.op = Op::Fraction;
        step.width = static_cast<unsigned char>(step.tokenLength);
        step.zeroFill = token[0] == 'F';
        step.divisor = kDivisors[step.tokenLength - 1];
    } else if (token == "thread") {
        step.op = Op::ThreadId;
    } else if (token == "logger") {
        step.op = Op::Logger;
    } else if (token == "level" ||
               (token.size() == 8 && token.starts_with("level:") &&
                (token[6] == '-' || token[6] == '+') && token[7] >= '0' && token[7] <= '9')) {
        step.op = Op::Level;
        step.width = static_cast<unsigned char>(token.size() == 8 ? token[7] - '0' : 0);
        step.leftAligned = token.size() == 8 && token[6] == '-';
    } else if (token == "NDC") {
        step.op = Op::StackTop;
    }
}

// A token whose text has a fixed width for ordinary values: every date part but M and d
// (one or two digits), and every fraction.
bool HasFixedWidth(const Step& step) noexcept {
    return step.op == Op::Fraction || (step.op == Op::Date && step.width > 0);
}

// Adds the step (its run and its digits) to the block; false when the block is full.
bool Append(Block& block, const Step& step) {
    if (block.length + step.runLength + step.width > Block::kMaxLength ||
        block.slotCount == Block::kMaxSlots) {
        return false;
    }
    std::copy(step.run, step.run + step.runLength, block.text + block.length);
    block.length += step.runLength;
    const auto source = step.op != Op::Fraction ? static_cast<Block::Source>(step.part)
                        : step.divisor == 1     ? Block::Milliseconds
                        : step.divisor == 10    ? Block::Hundredths
                                                : Block::Tenths;
    block.slots[block.slotCount++] = {static_cast<unsigned char>(block.length), source, step.width,
                                      step.zeroFill};
    block.length += step.width;
    return true;
}

// Puts a block step before every run of two or more fixed-width steps.
std::vector<Step> WithBlocks(const std::vector<Step>& steps, std::vector<Block>& blocks) {
    std::vector<Step> out;
    for (std::size_t i = 0; i < steps.size();) {
        Block block{};
        std::size_t end = i;
        while (end < steps.size() && HasFixedWidth(steps[end]) && Append(block, steps[end]))
            ++end;
        if (end - i >= 2) {
            Step head{};
            head.op = Op::Block;
            head.block = static_cast<int>(blocks.size());
            head.stepCount = static_cast<int>(end - i);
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
        Resolve(step, info);
        plain.push_back(step);
    }
    tokenCount = static_cast<int>(plain.size());
    steps = WithBlocks(plain, blocks);
    tail = text.c_str() + walk.TailStart();
    tailLength = walk.Length() - walk.TailStart();
}

}  // namespace Quillet::Tokens
