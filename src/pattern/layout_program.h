#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "levels_time/local_time_cache.h"
#include "pattern/expansion_state.h"
#include "pattern/layout_tokens.h"
#include "pattern/standard_tokens.h"

// A layout compiled into steps: each the literal text before a token and the writer of the
// token's row in the layout handler's tables. Runs of fixed-width date and fraction tokens
// with the short texts between them form a block as well, which a line with room and
// ordinary values writes in one go.
namespace Quillet::Tokens {

enum class Op : unsigned char {
    Nothing,      // a token that no row of the layout's families matches
    Date,         // a date-part row: a part of the event's local time
    Fraction,     // a fraction row: the milliseconds, hundredths or tenths
    ThreadId,     // the thread row without a tail
    Logger,       // the logger row without a tail
    Level,        // the level row alone or with a width that its padded names hold (":-8")
    StackTop,     // the NDC row without a tail
    ThreadValue,  // the MDC row with a key, whose hash is made once
    Standard,     // any other standard row: its writer, with the tail behind its name
    Event,        // any other event row: its writer, with the tail behind its name
    Block,        // a block of the steps that follow it
};

struct Step {
    const char* run;  // inside the kept pattern
    int runLength;
    Op op;
    unsigned char width;
    bool zeroFill;
    bool leftAligned;  // for a padded level name
    Times::DatePart part;
    int divisor;        // of the milliseconds, for a fraction
    const char* token;  // inside the kept pattern, for the layout handler
    int tokenLength;
    const char* tail;  // behind the row's name, for its writer
    int tailLength;
    StandardWriter standard;
    EventWriter event;
    std::uint64_t keyHash;  // of the context key
    int block;              // for a block: its index, and how many of the steps behind it it covers
    int stepCount;
};

// The block's text with the digits of its slots to be filled in: the date parts' once per
// second (DateBlockText), the fractions' on every line.
struct Block {
    static constexpr int kMaxLength = DateBlockText::kMaxLength;
    static constexpr int kMaxSlots = 16;
    struct DateSlot {
        unsigned char offset;
        unsigned char width;  // zero-filled
        Times::DatePart part;
    };
    struct FractionSlot {
        unsigned char offset;
        unsigned char width;
        bool zeroFill;
        unsigned short divisor;
    };
    char text[kMaxLength];
    int length;
    DateSlot dates[kMaxSlots];
    int dateCount;
    FractionSlot fractions[kMaxSlots];
    int fractionCount;
    unsigned yearLimit;  // 10 to the power of the narrowest year slot's width
    std::uint64_t id;    // unique in the process, never 0
};

struct LayoutProgram {
    explicit LayoutProgram(const char* pattern);
    LayoutProgram(const LayoutProgram&) = delete;
    LayoutProgram& operator=(const LayoutProgram&) = delete;

    std::string text;  // the steps point into it, so the program never moves
    std::vector<Step> steps;
    std::vector<Block> blocks;
    const char* tail = nullptr;
    int tailLength = 0;
    int tokenCount = 0;
    int unknownCount = 0;
    bool readsContext = false;  // a step reads the thread's context map or stack
};

}  // namespace Quillet::Tokens
