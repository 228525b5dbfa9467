#pragma once

#include <string>
#include <vector>

#include "pattern/expansion_state.h"

// A layout compiled into steps: each the literal text before a token and the token's
// writer. Runs of fixed-width date and fraction tokens with the short texts between them
// form a block as well, which a line with room and ordinary values writes in one go.
namespace Quillet::Tokens {

enum class Op : unsigned char {
    Nothing,   // a token that no layout token knows, or one unusable as written
    Date,      // a date part of the event's local time
    Fraction,  // the milliseconds, hundredths or tenths
    ThreadId,  // the plain thread id: four hexadecimal digits at least
    Logger,    // the plain logger name
    Level,     // the level's name, alone or padded to a width of one digit
    StackTop,  // the plain top of the diagnostic stack
    Handler,   // any other known token, through the layout handler
    Block,     // a block of the steps that follow it
};

struct Step {
    const char* run;  // inside the kept pattern
    int runLength;
    Op op;
    DatePart part;
    unsigned char width;
    bool zeroFill;
    int divisor;        // of the milliseconds, for a fraction
    bool leftAligned;   // for a padded level name
    const char* token;  // inside the kept pattern, so that its closing "}" follows it
    int tokenLength;
    int block;  // for a block: its index, and how many of the steps behind it it covers
    int stepCount;
};

// The block's text with its digits to be filled in.
struct Block {
    static constexpr int kMaxLength = 64;
    static constexpr int kMaxSlots = 16;
    enum Source : unsigned char {
        Year,
        Month,
        Day,
        Hour,
        Minute,
        Second,
        Milliseconds,
        Hundredths,
        Tenths
    };
    struct Slot {
        unsigned char offset;
        Source source;
        unsigned char width;
        bool zeroFill;
    };
    char text[kMaxLength];
    int length;
    Slot slots[kMaxSlots];
    int slotCount;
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
};

}  // namespace Quillet::Tokens
