// The standard tokens: process id, context maps, the NDC top and the tab.
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "support/canary.h"

namespace {

using Quillet::GlobalContext;
using Quillet::ThreadContext;

// Expands with the standard handler and checks on the way that the returned length matches the
// place of the NUL. The buffer holds 127 characters, and the result is copied out of it into the
// string.
std::string Expand(const char* pattern) {
    char out[128];
    const int n = Quillet::PatternToString::Convert(pattern, out, sizeof out,
                                                    Quillet::Utility::OnToken_Standard);
    EXPECT_EQ(static_cast<int>(std::strlen(out)), n) << pattern;
    return out;
}

// MDC user = alice, NDC top = req-7, no global colour.
class StandardTokens : public ::testing::Test {
  protected:
    // Two entries are pushed so that a reader of the bottom of the stack would give "outer"
    // instead of "req-7".
    void SetUp() override {
        ThreadContext::Map::Set("user", "alice");
        ThreadContext::Stack::Push("outer");
        ThreadContext::Stack::Push("req-7");
    }
    // The maps and the stack outlive the fixture, so what a test leaves in them would show up in
    // the next one.
    void TearDown() override {
        ThreadContext::Map::Clear();
        ThreadContext::Stack::Clear();
        GlobalContext::Map::Clear();
    }
};

struct Case {
    const char* expected;
    const char* pattern;
};

TEST_F(StandardTokens, ExpandTheTokensThatMatch) {
    // The process id is matched by the beginning of the token, and what follows the name has no
    // effect: "d08" adds no zeros.
    const std::string pid = std::to_string(Quillet::os::ProcessId());
    EXPECT_EQ(pid, Expand("{ProcessID}"));
    EXPECT_EQ(pid, Expand("{ProcessIDx}"));
    EXPECT_EQ(pid, Expand("{ProcessID:d08}"));

    // Names are case-sensitive and matched by their beginning. After a map's name one separator
    // character is skipped and the rest is the key. For NDC the rest is a width: "req-7" has 5
    // characters, so 10 adds 5 spaces in front and -10 adds them behind. A token that matches no
    // name writes nothing, braces included.
    const Case cases[] = {
        {"alice", "{MDC:user}"},
        {"alice", "{MDC.user}"},  // the separator is not examined
        {"", "{MDC:nobody}"},
        {"", "{MDC}"},
        {"", "{MDC:}"},
        {"", "{GlobalMap:colour}"},
        {"", "{GlobalMap}"},
        {"", "{GlobalMap:}"},
        {"req-7", "{NDC}"},
        {"     req-7", "{NDC:10}"},
        {"req-7     ", "{NDC:-10}"},
        {"req-7", "{NDCx}"},
        {"\t", "{tab}"},
        {"\t", "{tabs}"},
        {"\t", "{tab:2}"},
        {"", "{Tab}"},
        {"", "{ndc}"},
        {"", "{Process}"},
        {"", "{GlobalMa}"},
        {"", "{}"},
        {"", "{unknown}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Expand(c.pattern)) << c.pattern;
}

// The byte E9 is negative where char is signed, so storing and reading must treat such bytes alike
// or the key is not found again. "ete" must not be taken for the same key.
TEST_F(StandardTokens, ReadValuesStoredUnderTheSameKeyHash) {
    GlobalContext::Map::Set("colour", "blue");
    ThreadContext::Map::Set("\xE9t\xE9", "summer");
    EXPECT_EQ("blue", Expand("{GlobalMap:colour}"));
    EXPECT_EQ("summer", Expand("{MDC:\xE9t\xE9}"));
    EXPECT_EQ("", Expand("{MDC:ete}"));
}

TEST_F(StandardTokens, ReadOnlyTheCallingThreadsContext) {
    std::string seen;
    std::thread other([&seen] {
        ThreadContext::Map::Set("user", "bob");
        ThreadContext::Stack::Push("req-9");
        // Expanded inside the thread itself, since the tokens read the context of the thread that
        // runs the expansion.
        seen = Expand("{MDC:user} {NDC}");
        ThreadContext::Map::Clear();
        ThreadContext::Stack::Clear();
    });
    other.join();
    EXPECT_EQ("bob req-9", seen);
    // Neither the values set by the other thread nor its Clear calls reach this one.
    EXPECT_EQ("alice req-7", Expand("{MDC:user} {NDC}"));
}

// With no entry the text is empty, but a width still applies to it, so "{NDC:4}" gives four
// spaces.
TEST_F(StandardTokens, EmptyStackWritesOnlyTheWidth) {
    ThreadContext::Stack::Clear();
    EXPECT_EQ("", Expand("{NDC}"));
    EXPECT_EQ("    ", Expand("{NDC:4}"));
}

// The spec template holds a tail of 12 characters; a longer tail writes nothing.
TEST_F(StandardTokens, TailLongerThanTheSpecTemplateWritesNothing) {
    // The tail counts from the colon: ":-0000000010" has 12 characters and still means a width of
    // -10. One more zero makes 13, and the token then writes nothing, not even the value without
    // its width.
    EXPECT_EQ("req-7" + std::string(5, ' '), Expand("{NDC:-0000000010}"));
    EXPECT_EQ("", Expand("{NDC:-00000000010}"));
    EXPECT_EQ("", Expand("{NDC:-10 and much more text behind it}"));
}

// A "{" without "}": the rest of the pattern is the token, read no further than the NUL.
TEST_F(StandardTokens, UnclosedTokensReadOnlyUpToTheNul) {
    EXPECT_EQ("x alice", Expand("x {MDC:user"));
    EXPECT_EQ("x      req-7", Expand("x {NDC:10"));
    EXPECT_EQ("x \t", Expand("x {tab"));
    EXPECT_EQ("x ", Expand("x {MDC:"));
}

TEST_F(StandardTokens, StayInsideEveryBufferSize) {
    GlobalContext::Map::Set("colour", "blue");
    const std::string pattern =
        "pid={ProcessID}{tab}|{MDC:user}|{GlobalMap:colour}|{NDC:-10}|{tab}";
    // Built at run time because the number of digits in the process id varies, and with it the
    // sizes at which each token is cut.
    const std::string full =
        "pid=" + std::to_string(Quillet::os::ProcessId()) + "\t|alice|blue|req-7     |\t";
    EXPECT_EQ(full, Expand(pattern.c_str()));
    for (int size = 1; size <= static_cast<int>(full.size()) + 3; ++size) {
        quillet_test::CanaryBuffer buffer(size);
        const int n = Quillet::PatternToString::Convert(pattern.c_str(), buffer.data(), size,
                                                        Quillet::Utility::OnToken_Standard);
        // The assertions end the test at the first size whose bounds fail, before the text is
        // compared.
        ASSERT_TRUE(buffer.GuardsIntact()) << size;
        ASSERT_TRUE(buffer.TerminatedInside()) << size;
        EXPECT_EQ(full.substr(0, static_cast<std::size_t>(size - 1)), buffer.Text()) << size;
        EXPECT_EQ(static_cast<int>(buffer.Text().size()), n) << size;
    }
}

// Calls the handler without the scanner. The room includes the place of the NUL, so a room of 1 is
// already too small for the tab and 2 is the least that takes it. The "x" checks that a refused
// call leaves the buffer alone.
TEST(StandardTokensDirect, WriteNothingWithoutRoom) {
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(0, Quillet::Utility::OnToken_Standard("tab", 3, out, 0));
    EXPECT_EQ(0, Quillet::Utility::OnToken_Standard("tab", 3, out, 1));
    EXPECT_EQ('x', out[0]);
    EXPECT_EQ(1, Quillet::Utility::OnToken_Standard("tab", 3, out, 2));
    EXPECT_EQ('\t', out[0]);
}

}  // namespace
