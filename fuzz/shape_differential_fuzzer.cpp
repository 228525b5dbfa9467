// PatternToString::Convert, which keeps the shapes of the patterns a thread met last, against a
// plain walk of the same patterns with the same handler: the same count and the same bytes in
// the whole buffer, every call.
//
// Fields: room, placement, pattern 0, pattern 1, pattern 2, script.
//
// The three patterns lie in one block, 512 bytes apart with placement "s" (so that they share
// one slot of the kept shapes and push each other out), 576 bytes apart otherwise (one slot
// each). Each script character is one step:
//   0 1 2     expand that pattern and compare
//   e P I C   write byte C at index I (a byte, taken modulo the pattern's room) of pattern P
//             (a byte, modulo 3), in place; a NUL shortens the pattern, a later edit may
//             lengthen it again (the script is the rest of the input, NUL bytes included)
//   r N       the room becomes N times 17 (N a byte)
// The handler's answer depends on the token's first character: "n" and "N" write and return
// a negative count, "b" and "B" a count beyond the room, "z" writes nothing, "r0" to "r2"
// expand that pattern inside the expansion (two levels deep at most), any other writes the
// token between angle brackets.

#include <climits>
#include <cstdlib>

#include "fuzz_support.h"
#include "quillet/pattern.h"

using namespace quillet_fuzz;

namespace {

constexpr int kPatterns = 3;
constexpr std::size_t kMaxPatternLength = 300;  // beyond what a shape keeps
constexpr std::size_t kBlockSize = 4096;
constexpr int kMaxDepth = 2;

struct Patterns {
    char* block;
    char* at[kPatterns];
    std::size_t length[kPatterns];  // the room each pattern's text may use, NUL excluded
};

int (*gExpand)(const char*, char*, int, int);  // the expansion under test, or the plain walk
Patterns* gPatterns;

int Bounded(const char* text, int length, char* out, int room) {
    const int fits = length < room - 1 ? length : room - 1;
    if (fits <= 0) return 0;
    std::memcpy(out, text, static_cast<std::size_t>(fits));
    return fits;
}

// The token between angle brackets, cut to the room.
int WriteBracketed(const char* token, int length, char* out, int room) {
    std::string text = "<";
    text.append(token, static_cast<std::size_t>(length));
    text += '>';
    return Bounded(text.data(), static_cast<int>(text.size()), out, room);
}

int Handle(const char* token, int length, char* out, int room, int depth) {
    const char first = length > 0 ? token[0] : '\0';
    switch (first) {
        case 'n':
            WriteBracketed(token, length, out, room);
            return -1 - length;
        case 'N':
            WriteBracketed(token, length, out, room);
            return INT_MIN;
        case 'b':
            WriteBracketed(token, length, out, room);
            return room + length;
        case 'B':
            WriteBracketed(token, length, out, room);
            return INT_MAX;
        case 'z':
            return 0;
        case 'r':
            if (length >= 2 && token[1] >= '0' && token[1] <= '2' && depth < kMaxDepth) {
                return gExpand(gPatterns->at[token[1] - '0'], out, room, depth + 1);
            }
            break;
        default:
            break;
    }
    return WriteBracketed(token, length, out, room);
}

int ExpandByConvert(const char* pattern, char* out, int room, int depth) {
    return Quillet::PatternToString::Convert(
        pattern, out, room, [depth](const char* token, int length, char* at, int left) {
            return Handle(token, length, at, left, depth);
        });
}

// The documented expansion, one character at a time: literal text cut so that the NUL fits,
// each "{token}" (an unclosed one runs to the end) to the handler, whose count is kept within
// the room it was given: a negative one counts nothing, one beyond the room all but the NUL.
int ExpandByPlainWalk(const char* pattern, char* out, int size, int depth) {
    if (size <= 0) return 0;
    int room = size;
    char* at = out;
    for (const char* p = pattern; *p != '\0';) {
        if (*p != '{') {
            if (room > 1) {
                *at++ = *p;
                --room;
            }
            ++p;
            continue;
        }
        const char* token = p + 1;
        const char* close = token;
        while (*close != '\0' && *close != '}')
            ++close;
        const int length = static_cast<int>(close - token);
        int written = Handle(token, length, at, room, depth);
        if (written < 0) written = 0;
        if (written >= room) written = room - 1;
        at += written;
        room -= written;
        if (*close == '\0') break;
        p = close + 1;
    }
    *at = '\0';
    return static_cast<int>(at - out);
}

void Compare(int which, int room) {
    GuardedBuffer kept(room, 0x5A);
    GuardedBuffer plain(room, 0x5A);
    gExpand = &ExpandByConvert;
    const int keptCount = ExpandByConvert(gPatterns->at[which], kept.data(), room, 0);
    gExpand = &ExpandByPlainWalk;
    const int plainCount = ExpandByPlainWalk(gPatterns->at[which], plain.data(), room, 0);
    CheckWritten(kept, keptCount);
    FUZZ_CHECK(keptCount == plainCount);
    FUZZ_CHECK(std::memcmp(kept.data(), plain.data(), static_cast<std::size_t>(room)) == 0);
}

void Edit(Patterns& patterns, std::string_view step) {
    const int which = static_cast<unsigned char>(step[0]) % kPatterns;
    if (patterns.length[which] == 0) return;
    const std::size_t at = static_cast<unsigned char>(step[1]) % patterns.length[which];
    patterns.at[which][at] = step[2];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    int room = static_cast<int>(fields.NumberIn(0, 0, 4096, 260));
    const std::size_t stride = fields.Text(1) == "s" ? 512 : 576;

    Patterns patterns{};
    patterns.block = static_cast<char*>(std::aligned_alloc(kBlockSize, kBlockSize));
    std::memset(patterns.block, 'x', kBlockSize);
    for (int i = 0; i < kPatterns; ++i) {
        const std::string_view text = fields.Text(2 + static_cast<std::size_t>(i));
        patterns.length[i] = text.size() < kMaxPatternLength ? text.size() : kMaxPatternLength;
        patterns.at[i] = patterns.block + 64 + static_cast<std::size_t>(i) * stride;
        if (patterns.length[i] > 0) std::memcpy(patterns.at[i], text.data(), patterns.length[i]);
        patterns.at[i][patterns.length[i]] = '\0';
    }
    gPatterns = &patterns;

    const std::string_view script = fields.Rest(5);
    for (std::size_t i = 0; i < script.size(); ++i) {
        const char step = script[i];
        if (step >= '0' && step <= '2') {
            Compare(step - '0', room);
        } else if (step == 'e' && i + 3 < script.size()) {
            Edit(patterns, script.substr(i + 1, 3));
            i += 3;
        } else if (step == 'r' && i + 1 < script.size()) {
            room = static_cast<unsigned char>(script[i + 1]) * 17;
            ++i;
        }
    }
    std::free(patterns.block);
    return 0;
}
