#include "pattern/layout_program.h"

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

static_assert(std::size(kStandardTokens) <= 256 && std::size(kEventTokens) <= 256 &&
                  std::size(kDatePartTokens) <= 256 && std::size(kFractionTokens) <= 256,
              "a step names its row in one byte");

// The token's spec as the step keeps it: its width and flags, a Spec tail's characters (when
// there are any), a Key tail's hash; an ignored tail is not kept.
void KeepSpec(LayoutProgram& program, Step& step, TailUse use, int tailStart, int tailLength) {
    const TokenSpec spec = ReadSpec(use, program.text.c_str() + tailStart, tailLength);
    step.width = spec.width;
    step.flags = spec.flags;
    if (use == TailUse::Spec && tailLength != 0) {
        step.flags |= kTakesTail;
        program.tails.push_back(
            {static_cast<std::uint32_t>(tailStart), static_cast<std::uint32_t>(tailLength)});
    }
    if (spec.HasKey()) program.keyHashes.push_back(spec.keyHash);
}

// The step of the row that the layout handler writes the token with; false when no row
// matches.
bool Resolve(LayoutProgram& program, Step& step, const TokenSpan& span) {
    const std::string_view token(program.text.c_str() + span.start,
                                 static_cast<std::size_t>(span.length));
    return UseMatchingRow(LayoutFamilies{}, token, [&](auto family, int index) {
        using Family = decltype(family);
        const auto& row = Family::kRows[index];
        const int nameLength = static_cast<int>(row.name.size());
        step.family = static_cast<std::uint8_t>(IndexIn<Family>(LayoutFamilies{}));
        step.row = static_cast<std::uint8_t>(index);
        KeepSpec(program, step, row.tail, span.start + nameLength, span.length - nameLength);
    });
}

constexpr unsigned kMaxMilliseconds = 999;  // a larger value leaves the block unwritten
constexpr unsigned kMaxDayPart = 60;        // months, days, hours, minutes, seconds (a leap one)

// A token whose zero-filled or blank-filled width every ordinary value fills exactly: a date
// part of two digits or more (the year: of any width, checked on each line), a fraction whose
// largest value fits its width.
bool HasFixedWidth(const Step& step) noexcept {
    if (step.family == kFractionFamily) {
        const TokenRow& row = FractionRowOf(step);
        return kMaxMilliseconds / static_cast<unsigned>(row.divisor) <
               detail::kPowersOf10[row.width];
    }
    if (step.family != kDateFamily) return false;
    const TokenRow& row = DateRowOf(step);
    if (row.width == 0) return false;
    return row.part == Times::DatePart::Year || kMaxDayPart < detail::kPowersOf10[row.width];
}

int WidthOf(const Step& step) noexcept {
    return step.family == kFractionFamily ? FractionRowOf(step).width : DateRowOf(step).width;
}

// A block's head, growing by the steps that it covers.
struct BlockHead {
    int length = 0;
    int literalLength = 0;
    int stepCount = 0;

    bool Append(const Step& step) noexcept {
        const int runLength = static_cast<int>(step.runLength);
        if (stepCount == DateBlockText::kMaxSlots ||
            length + runLength + WidthOf(step) > DateBlockText::kMaxLength) {
            return false;
        }
        length += runLength + WidthOf(step);
        literalLength += runLength;
        ++stepCount;
        return true;
    }
    Step AsStep() const noexcept {
        return {0, kBlockStep, static_cast<std::uint8_t>(stepCount),
                static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(literalLength)};
    }
};
static_assert(DateBlockText::kMaxLength <= 255 && DateBlockText::kMaxSlots <= 255);

std::uint64_t NewProgramId() noexcept {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Puts a block step before every run of two or more fixed-width steps.
std::vector<Step> WithBlocks(const std::vector<Step>& steps) {
    std::vector<Step> out;
    for (std::size_t i = 0; i < steps.size();) {
        BlockHead head;
        std::size_t end = i;
        while (end < steps.size() && HasFixedWidth(steps[end]) && head.Append(steps[end]))
            ++end;
        if (end - i >= 2) {
            out.push_back(head.AsStep());
            out.insert(out.end(), steps.begin() + static_cast<std::ptrdiff_t>(i),
                       steps.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        } else {
            out.push_back(steps[i++]);
        }
    }
    out.shrink_to_fit();
    return out;
}

}  // namespace

LayoutProgram::LayoutProgram(const char* pattern)
    : text(pattern != nullptr ? pattern : ""), id(NewProgramId()) {
    TokenWalk walk(text.c_str());
    TokenSpan span{};
    std::vector<Step> plain;
    std::uint32_t pending = 0;  // literal characters since the last step
    while (walk.Next(span)) {
        ++tokenCount;
        literals.append(text, static_cast<std::size_t>(span.runStart),
                        static_cast<std::size_t>(span.runLength));
        pending += static_cast<std::uint32_t>(span.runLength);
        const PatternTokenInfo info = ClassifyToken(text.c_str() + span.start, span.length,
                                                    enPatternKind::Layout, nullptr, 0);
        if (info.effect == enTokenEffect::WritesNothing) ++unknownCount;
        Step step{};
        step.runLength = pending;
        if (!Resolve(*this, step, span)) continue;
        plain.push_back(step);
        pending = 0;
    }
    const int rest = walk.Length() - walk.TailStart();
    literals.append(text, static_cast<std::size_t>(walk.TailStart()),
                    static_cast<std::size_t>(rest));
    tailLength = static_cast<int>(pending) + rest;
    steps = WithBlocks(plain);
    literals.shrink_to_fit();
    tails.shrink_to_fit();
    keyHashes.shrink_to_fit();
}

}  // namespace Quillet::Tokens
