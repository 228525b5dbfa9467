// The token scanner and user patterns.
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "pattern/user_pattern.h"
#include "quillet/pattern.h"
#include "support/allocation_counter.h"
#include "support/canary.h"

namespace {

using Quillet::PatternToString;
using Quillet::TokenHandler;
using Quillet::Utility::UserPatternConvert;

// One handler call. The token arrives as a pointer and a length, so its text is copied by length
// rather than read up to a NUL.
struct Call {
    std::string token;
    int room;
};

// Records every call and writes nothing.
struct Recorder {
    std::vector<Call> calls;
    // The returned handler holds this, so the Recorder must outlive each expansion that uses it.
    // It returns 0, which leaves just the literal text in the output.
    TokenHandler Handler() {
        return [this](const char* token, int tokenLength, char*, int room) {
            calls.push_back({std::string(token, static_cast<std::size_t>(tokenLength)), room});
            return 0;
        };
    }
};

// The text left when the handler writes nothing, and the tokens in the order of their calls.
struct ScanCase {
    const char* expected;
    const char* pattern;
    std::vector<std::string> tokens;
};

TEST(Convert, CopiesLiteralTextAndHandsEveryTokenOver) {
    // A token runs from its "{" to the next "}", and a "{" inside it is an ordinary character. So
    // "{a{b}c}" gives the token "a{b", and "c}" is literal text again. A "}" outside a token is
    // literal too.
    const ScanCase cases[] = {
        {"ab", "a{x}b", {"x"}},
        {"", "", {}},
        {"", "{}", {""}},
        {"a}b", "a}b", {}},
        {"c}", "{a{b}c}", {"a{b"}},
        {"xy", "x{1}{22}y{}", {"1", "22", ""}},
        // An unclosed "{" takes the rest of the pattern as the last token.
        {"ab", "ab{cd", {"cd"}},
        {"ab", "ab{", {""}},
    };
    for (const ScanCase& c : cases) {
        Recorder recorder;
        char out[32];
        const int n = PatternToString::Convert(c.pattern, out, sizeof out, recorder.Handler());
        EXPECT_STREQ(c.expected, out) << c.pattern;
        EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), n) << c.pattern;
        std::vector<std::string> seen;
        for (const Call& call : recorder.calls)
            seen.push_back(call.token);
        EXPECT_EQ(c.tokens, seen) << c.pattern;
    }
}

// The room counts the place of the NUL. In a buffer of 16, "ab" leaves 16 - 2 = 14 for the first
// token; its mark and the "c" make 4 characters, which leaves 12 for the second.
TEST(Convert, GivesEachTokenTheRoomLeftAndCountsWhatItWrites) {
    std::vector<int> rooms;
    auto handler = [&rooms](const char*, int, char* out, int room) {
        rooms.push_back(room);
        out[0] = '#';
        return 1;
    };
    char out[16];
    EXPECT_EQ(5, PatternToString::Convert("ab{x}c{y}", out, sizeof out, handler));
    EXPECT_STREQ("ab#c#", out);
    EXPECT_EQ((std::vector<int>{14, 12}), rooms);
}

// The handler is first needed at a token, so the exception comes after "abc" has been written and
// terminated. A pattern without tokens gets by with an empty handler and returns its length, 3.
TEST(Convert, EmptyHandlerThrowsAtTheFirstTokenAfterTheLiteralText) {
    char out[16];
    EXPECT_THROW(PatternToString::Convert("abc{x}def", out, sizeof out, TokenHandler{}),
                 std::bad_function_call);
    EXPECT_STREQ("abc", out);
    EXPECT_EQ(3, PatternToString::Convert("abc", out, sizeof out, TokenHandler{}));
    EXPECT_STREQ("abc", out);
}

// A handler whose output depends on the token and the room, and whose result may pass the
// room, so that both overloads are held to the same bounds.
int WriteTokenMarks(std::vector<std::string>& calls, const char* token, int length, char* out,
                    int room) {
    calls.push_back(std::string(token, static_cast<std::size_t>(length)) + "@" +
                    std::to_string(room));
    // One place of the room is kept for the NUL: a room of 4 takes at most 3 marks, a room of 1
    // takes none.
    const int fits = length < room - 1 ? length : room - 1;
    for (int i = 0; i < fits; ++i)
        out[i] = '#';
    // A token of one character reports 3 more than the room, so the scanner has to bound the
    // advance itself; other tokens report what was written.
    return length == 1 ? room + 3 : fits;
}

TEST(Convert, ACallableExpandsExactlyAsATokenHandlerHoldingIt) {
    const char* patterns[] = {"a{x}b{yy}c", "{level} {logger}", "{", "x{ab", "{}{}tail", "plain"};
    for (const char* pattern : patterns) {
        // The sizes run from room for the NUL alone to more than these patterns fill, so the cut
        // falls inside literals, inside tokens and behind the end.
        for (int size = 1; size <= 20; ++size) {
            std::vector<std::string> direct, wrapped;
            quillet_test::CanaryBuffer first(size), second(size);
            auto callable = [&direct](const char* t, int l, char* o, int r) {
                return WriteTokenMarks(direct, t, l, o, r);
            };
            const TokenHandler handler = [&wrapped](const char* t, int l, char* o, int r) {
                return WriteTokenMarks(wrapped, t, l, o, r);
            };
            // Twice each: the second expansion comes from the kept shape.
            for (int round = 0; round < 2; ++round) {
                const int n = PatternToString::Convert(pattern, first.data(), size, callable);
                const int m = PatternToString::Convert(pattern, second.data(), size, handler);
                EXPECT_EQ(m, n) << pattern << " " << size;
                EXPECT_EQ(second.Text(), first.Text()) << pattern << " " << size;
            }
            // Compared after both rounds, so the lists hold the calls of the first and of the
            // repeated expansion, with token and room.
            EXPECT_EQ(wrapped, direct) << pattern << " " << size;
            EXPECT_TRUE(first.GuardsIntact() && second.GuardsIntact()) << pattern << " " << size;
        }
    }
}

// Writes and counts nothing. It is a plain function, so that its address can be passed as a
// function pointer.
int CountingFunction(const char*, int, char*, int) {
    return 0;
}

// A null function pointer has to act like an empty TokenHandler: the literal text before the token
// is written, then std::bad_function_call is thrown instead of a jump through null. With a real
// function, "abc" and "def" remain, 6 characters.
TEST(Convert, NullFunctionThrowsAsAnEmptyHandlerDoes) {
    char out[16];
    int (*none)(const char*, int, char*, int) = nullptr;
    EXPECT_THROW(PatternToString::Convert("abc{x}def", out, sizeof out, none),
                 std::bad_function_call);
    EXPECT_STREQ("abc", out);
    EXPECT_EQ(6, PatternToString::Convert("abc{x}def", out, sizeof out, &CountingFunction));
}

// A null pattern is the empty one, through either overload and whatever the handler.
TEST(Convert, NullPatternGivesTheEmptyText) {
    Recorder recorder;
    // The old text shows that the NUL is really written: a Convert that merely returned 0 would
    // leave "stale" behind.
    char out[8] = "stale";
    EXPECT_EQ(0, PatternToString::Convert(nullptr, out, sizeof out, recorder.Handler()));
    EXPECT_STREQ("", out);
    std::strcpy(out, "stale");
    EXPECT_EQ(0, PatternToString::Convert(nullptr, out, sizeof out, &CountingFunction));
    EXPECT_STREQ("", out);
    // No exception is expected even from an empty handler, as an empty pattern has no token to
    // hand over.
    EXPECT_EQ(0, PatternToString::Convert(nullptr, out, sizeof out, TokenHandler()));
    EXPECT_TRUE(recorder.calls.empty());
}

TEST(Convert, WorksOnACopyOfTheCallableAsATokenHandlerDoes) {
    int seen = 0;
    // The count lives inside the lambda, while seen refers to the local variable and so reports
    // from whichever copy is run. If Convert ran the caller's own object, the count would carry on
    // and seen would end at 4.
    auto counting = [calls = 0, &seen](const char*, int, char*, int) mutable {
        seen = ++calls;
        return 0;
    };
    char out[16];
    PatternToString::Convert("{a}{b}", out, sizeof out, counting);
    PatternToString::Convert("{a}{b}", out, sizeof out, counting);
    EXPECT_EQ(2, seen);  // each expansion started from the caller's unchanged callable
}

// "abcdef" leaves a room of 2 in the buffer of 8. Results of 3 and 1000 therefore claim more than
// fits, and -5 would step back over text already written. Whatever is claimed, the returned length
// must agree with the place of the NUL.
TEST(Convert, NeverAdvancesPastTheRoomWhateverTheHandlerReturns) {
    const int results[] = {-5, 0, 3, 1000};
    for (int result : results) {
        quillet_test::CanaryBuffer buffer(8);
        auto handler = [result](const char*, int, char*, int) { return result; };
        const int n =
            PatternToString::Convert("abcdef{x}ghijk", buffer.data(), buffer.size(), handler);
        EXPECT_LE(n, 7) << result;
        EXPECT_TRUE(buffer.GuardsIntact()) << result;
        EXPECT_EQ(n, static_cast<int>(std::strlen(buffer.data()))) << result;
    }
}

TEST(Convert, CutsLiteralTextAtTheEndOfTheBuffer) {
    const std::string pattern = "0123456789";
    for (int size = 0; size <= 12; ++size) {
        quillet_test::CanaryBuffer buffer(size);
        // The temporary Recorder lives until the end of the full expression, so it is still there
        // while Convert calls its handler.
        const int n =
            PatternToString::Convert(pattern.c_str(), buffer.data(), size, Recorder{}.Handler());
        EXPECT_TRUE(buffer.GuardsIntact()) << size;
        // A buffer of size 0 has no place even for the NUL, so just the result and the guards can
        // be checked.
        if (size == 0) {
            EXPECT_EQ(0, n);
            continue;
        }
        EXPECT_TRUE(buffer.TerminatedInside()) << size;
        EXPECT_EQ(pattern.substr(0, static_cast<std::size_t>(size - 1)), buffer.Text()) << size;
        EXPECT_EQ(static_cast<int>(buffer.Text().size()), n);
    }
}

TEST(Convert, AllocatesNothingWithASmallHandler) {
    int calls = 0;
    int* counter = &calls;
    // Made before the AllocationCounter, so that the count covers the move and the expansion but
    // not the making of the handler. The lambda captures a single pointer to stay small.
    TokenHandler handler = [counter](const char*, int, char*, int) { return ++*counter, 0; };
    char out[64];
    quillet_test::AllocationCounter allocations;
    PatternToString::Convert("a{b}c{d}e", out, sizeof out, std::move(handler));
    EXPECT_EQ(0, allocations.Count());
    EXPECT_EQ(2, calls);
}

struct UserCase {
    const char* expected;
    const char* pattern;
    const char* key;
    const char* value;
};

TEST(UserPatternConvert, ReplacesTokensThatBeginWithTheKeyAndWritesOthersBack) {
    // A token matches if it begins with the key, so "{name:x}" and "{names}" are replaced whole,
    // while "{nam}" is too short. An empty key begins every token, even "{}". A null value is
    // written as "null". With the key "a}b", a comparison that ran past the token "a" into the
    // pattern would match by mistake.
    const UserCase cases[] = {
        {"Hello World!", "Hello {name}!", "name", "World"},
        {"[v][v][v]", "[{name}][{name:x}][{names}]", "name", "v"},
        {"{nam}{other}{}", "{nam}{other}{}", "name", "v"},
        {"v-v-v", "{a}-{}-{bc}", "", "v"},
        {"null and null", "{name} and {name}", "name", nullptr},
        {"a}b{{c}", "a}b{{c}", "x", "v"},
        {"{a}b", "{a}b", "a}b", "v"},         // the key is compared with the token's own characters
        {"Hi {nam", "Hi {nam", "name", "v"},  // an unclosed "{" comes back unclosed
        {"Hi v", "Hi {name", "name", "v"},
        {"", "", "name", "v"},
    };
    for (const UserCase& c : cases) {
        const auto result = UserPatternConvert(c.pattern, c.key, c.value);
        EXPECT_EQ(std::string_view(c.expected), std::string_view(result)) << c.pattern;
        EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), result.GetLength()) << c.pattern;
    }
}

// A null key differs from an empty one: it matches no token, so the pattern comes back unchanged,
// and a null value is then not written as "null" either.
TEST(UserPatternConvert, ANullKeyWritesEveryTokenBack) {
    for (const char* pattern : {"Hello {name}!", "{}{a:b}{", "plain", ""}) {
        EXPECT_EQ(std::string_view(pattern),
                  std::string_view(UserPatternConvert(pattern, nullptr, "v")))
            << pattern;
        EXPECT_EQ(std::string_view(pattern),
                  std::string_view(UserPatternConvert(pattern, nullptr, nullptr)))
            << pattern;
    }
}

TEST(UserPatternConvert, KeepsAtMost259Characters) {
    const std::string longText(300, 'x');
    EXPECT_EQ(std::string(259, 'x'), std::string(UserPatternConvert(longText.c_str(), "k", "v")));
    // The 250 dots leave 259 - 250 = 9 characters, so the value is cut to 9 and "{other}" finds no
    // place.
    const std::string pattern = std::string(250, '.') + "{k}{other}";
    const auto cut = UserPatternConvert(pattern.c_str(), "k", longText.c_str());
    EXPECT_EQ(std::string(250, '.') + std::string(9, 'x'), std::string(cut));
}

// The user handler through the scanner at every buffer size: the text is always the head of
// the full expansion, the NUL inside, the guards untouched.
TEST(UserPatternHandler, StaysInsideEveryBufferSize) {
    // The key, its length and the value that replaces the token.
    const Quillet::Utility::UserToken user{"name", 4, "World"};
    auto handler = [&user](const char* token, int tokenLength, char* out, int room) {
        return Quillet::Utility::OnToken_User(token, tokenLength, out, room, user);
    };
    // Covers a replaced token, one written back with its braces, one that matches by its
    // beginning, and an unclosed empty one that comes back as "{".
    const char* pattern = "Hello {name}, {other:x} and {names}{";
    const std::string full = "Hello World, {other:x} and World{";
    // The full text has 33 characters, so sizes up to 33 cut it and 34 is the first that holds it
    // with its NUL. Size 8, for example, must give "Hello W", with the value cut after its first
    // letter.
    for (int size = 1; size <= static_cast<int>(full.size()) + 4; ++size) {
        quillet_test::CanaryBuffer buffer(size);
        const int n = PatternToString::Convert(pattern, buffer.data(), size, handler);
        ASSERT_TRUE(buffer.GuardsIntact()) << size;
        ASSERT_TRUE(buffer.TerminatedInside()) << size;
        EXPECT_EQ(full.substr(0, static_cast<std::size_t>(size - 1)), buffer.Text()) << size;
        EXPECT_EQ(static_cast<int>(buffer.Text().size()), n) << size;
    }
}

}  // namespace
