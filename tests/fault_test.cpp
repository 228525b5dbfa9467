// Hostile sizes and broken configuration: a pattern or a context value of 1 MB, a logger name
// or diagnostic text of 1 MB, and a Quillet.ini that is binary, empty, huge, has a line longer
// than any buffer or is a directory. Each is survived with its documented result, inside the
// caller's buffer.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/text_files.h"

#include "platform/os.h"
#include "quillet/config.h"
#include "quillet/file_name.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "startup/module.h"
#include "support/canary.h"

namespace {

using quillet_test::ReadFile;
using quillet_test::WriteFile;

namespace fs = std::filesystem;
using Brontal::Utility::BSTINI;
using Brontal::Utility::String::DString;
using Quillet::LoggingEvent;
using Quillet::ThreadContext;
using quillet_test::CanaryBuffer;

// 1 MiB, 1,048,576 bytes. It is also the largest Quillet.ini the attach test expects to be read.
constexpr std::size_t kMegabyte = 1 << 20;

// Convert finds the tokens and calls the lambda for them; the lambda adds the event that
// OnToken_Layout needs as its last argument. The returned count is whatever Convert reports, so
// that ExpectBounded can compare it with the text really written.
int ExpandLayout(const std::string& pattern, const LoggingEvent& event, CanaryBuffer& out) {
    return Quillet::PatternToString::Convert(
        pattern.c_str(), out.data(), out.size(),
        [&event](const char* token, int length, char* at, int room) {
            return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
        });
}

// The expansion stayed inside the buffer, ends in its NUL and the count is its length.
void ExpectBounded(const CanaryBuffer& out, int count) {
    EXPECT_TRUE(out.GuardsIntact());
    // ASSERT leaves this helper alone and the calling test goes on. It stands before Text()
    // because a text without its NUL inside the buffer has no length to compare.
    ASSERT_TRUE(out.TerminatedInside());
    EXPECT_EQ(static_cast<int>(out.Text().size()), count);
    // Strictly less, as the NUL takes one place: a buffer of 4096 holds a count of at most 4095.
    EXPECT_LT(count, out.size());
}

// Appends whole pieces until `total` is reached, so the result may pass it by up to one piece less
// a character: "{k}" for 1,048,576 gives 349,526 copies, 1,048,578 characters. The reserve covers
// that excess. `piece` must not be empty, or the loop would not end.
std::string Repeat(const std::string& piece, std::size_t total) {
    std::string text;
    text.reserve(total + piece.size());
    while (text.size() < total)
        text += piece;
    return text;
}

// Empties the context stores when the test's scope ends, also when an ASSERT returns early, so
// that megabyte values do not reach later tests in the same process.
class ScopedContext {
  public:
    ~ScopedContext() {
        ThreadContext::Map::Clear();
        ThreadContext::Stack::Clear();
        Quillet::GlobalContext::Map::Clear();
    }
};

// The tag separates the tests and the clock's tick count separates runs, so files left by an
// earlier run are not picked up. Callers remove the directory themselves.
fs::path FreshDirectory(const char* tag) {
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path directory = fs::temp_directory_path() /
                         ("quillet-fault-" + std::string(tag) + "-" + std::to_string(stamp));
    fs::create_directories(directory);
    return directory;
}

TEST(HugeInput, PatternOfOneMegabyteIsCutInsideTheBuffer) {
    const LoggingEvent event;
    const std::string literal(kMegabyte, 'x');
    // Mixes plain tokens, tokens with a width and an unknown one, 49 characters a round, so the
    // end of the buffer falls somewhere inside a long series of replacements.
    const std::string tokens =
        Repeat("{level}{thread}{NDC:-10}{logger:5}{yyyy}{unknown}", kMegabyte);
    // The brace is never closed: the pattern ends while a token is still open.
    const std::string unclosed = "{" + std::string(kMegabyte, 'a');
    // Pointers keep the list from copying three strings of a megabyte each.
    for (const std::string* pattern : {&literal, &tokens, &unclosed}) {
        CanaryBuffer out(4096);
        const int count = ExpandLayout(*pattern, event, out);
        ExpectBounded(out, count);
    }
}

TEST(HugeInput, PatternOfOneMegabyteFitsABufferOfItsSize) {
    const std::string literal(kMegabyte, 'x');
    // The exact fit: one place more than the text, for the NUL. One byte less would cut the last
    // "x".
    CanaryBuffer out(static_cast<int>(kMegabyte) + 1);
    const int count = ExpandLayout(literal, LoggingEvent{}, out);
    ExpectBounded(out, count);
    EXPECT_EQ(count, static_cast<int>(kMegabyte));
}

TEST(HugeInput, UserPatternAndFileNameOfOneMegabyteKeepTheirLimits) {
    const std::string literal(kMegabyte, 'x');
    const DString user = Quillet::Utility::UserPatternConvert(literal.c_str(), "k", "v");
    EXPECT_LE(user.GetLength(), 259);
    // npos means that no character other than "x" was found, so nothing foreign got in at the cut.
    EXPECT_EQ(std::string_view(user).find_first_not_of('x'), std::string_view::npos);

    // Each "{k}" grows from three characters to five, so here the limit has to hold for the
    // expanded text as well as for the pattern.
    const std::string tokens = Repeat("{k}", kMegabyte);
    EXPECT_LE(Quillet::Utility::UserPatternConvert(tokens.c_str(), "k", "value").GetLength(), 259);

    // Only the first 260 characters of a file-name pattern take part.
    Quillet::Int64 moment = 1709611382;
    // The token takes 13 of the 260 characters, which leaves 247 of the "x". The long pattern and
    // its own first 260 characters must therefore give the same path.
    const std::string longName = "{ProcessName}" + literal;
    EXPECT_EQ(std::wstring_view(Quillet::Utility::PatternToFileName(longName.c_str(), &moment)),
              std::wstring_view(
                  Quillet::Utility::PatternToFileName(longName.substr(0, 260).c_str(), &moment)));
}

TEST(HugeInput, ContextValuesOfOneMegabyteAreCutInsideTheBuffer) {
    const ScopedContext cleanup;
    const std::string value(kMegabyte, 'v');
    ThreadContext::Map::Set("user", value);
    ThreadContext::Stack::Push(value);
    Quillet::GlobalContext::Map::Set("colour", value);
    LoggingEvent event;
    event.loggerName = DString(value.data(), static_cast<int>(value.size()));

    // The value has 1,048,576 characters, so a width of 10 adds no padding while 2,000,000 asks
    // for 951,424 blanks on top. In "a{logger}b" the value uses up the room before the closing "b"
    // is reached.
    for (const char* pattern : {"{MDC:user}", "{NDC}", "{NDC:-10}", "{NDC:2000000}",
                                "{GlobalMap:colour}", "{logger}", "{logger:-10}", "a{logger}b"}) {
        SCOPED_TRACE(pattern);
        CanaryBuffer out(4096);
        const int count = ExpandLayout(pattern, event, out);
        ExpectBounded(out, count);
        // A value that is too long must be cut, not dropped: an empty result would pass
        // ExpectBounded.
        EXPECT_GT(count, 0);
    }

    Quillet::Int64 moment = 1709611382;
    const auto path = Quillet::Utility::PatternToFileName("{MDC:user}.log", &moment);
    EXPECT_LE(path.GetLength(), 3 * 260);
}

TEST(HugeInput, ContextKeyOfOneMegabyteFindsItsValue) {
    const ScopedContext cleanup;
    const std::string key(kMegabyte, 'k');
    ThreadContext::Map::Set(key, "found");
    CanaryBuffer out(64);
    // Here the token is huge and the result is five characters. The lookup has to use the whole
    // key, since a shortened one would not match the entry that was set.
    const int count = ExpandLayout("{MDC:" + key + "}", LoggingEvent{}, out);
    ExpectBounded(out, count);
    EXPECT_EQ(out.Text(), "found");
}

TEST(HugeInput, DiagnosticTextOfOneMegabyteGivesOneCutLine) {
    const fs::path directory = FreshDirectory("line");
    const fs::path file = directory / "big.log";
    ASSERT_TRUE(Quillet::LogLog::Open(file.string().c_str()));
    // The argument fills the line long before "|end", so the cut falls inside the run of "m".
    Quillet::LogLog::Write(50000, "{$}|end", std::string(kMegabyte, 'm'));
    Quillet::LogLog::Write(50000, "after");
    Quillet::LogLog::Close();

    const std::string content = ReadFile(file);
    const std::size_t after = content.find(" - after\r\n");
    ASSERT_NE(after, std::string::npos);
    // The long line is cut to the thread's scratch buffer, then ends with CR LF as any other.
    const std::size_t longLine = content.find("mmmm");
    ASSERT_NE(longLine, std::string::npos);
    const std::size_t longLineEnd = content.find("\r\n", longLine);
    // Counts from the first "m" to the CR, without what the line has before it. If no line end
    // were found, npos would make the difference huge and fail this check.
    EXPECT_LT(longLineEnd - longLine, static_cast<std::size_t>(ThreadContext::TLSInternal::Size()));
    EXPECT_LT(longLineEnd, after);
    fs::remove_all(directory);
}

// Configuration files that are broken in every way a disk or an editor can break them.
struct IniCase {
    const char* name;
    // A std::string and not a C string, because some of the contents hold NUL bytes.
    std::string content;
    // What EnableLogLog must read as when the default is false.
    bool enabled;
};

std::vector<IniCase> BrokenIniFiles() {
    using namespace std::string_literals;
    const std::string key = "[Quillet]\r\nEnableLogLog=1\r\n";
    std::string binary;
    // 131 is odd, so each 256 steps give every byte value once (0, 131, 6, 137 and so on), and
    // 4096 steps make 16 rounds. The content has NUL, CR, LF and "[" in it and is the same in each
    // run.
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131) & 0xFF);
    // The "\n" before the key puts the section header at the start of a line of its own. The `s`
    // suffix keeps what follows the embedded NUL; as a plain literal the text would end at
    // "Enable". In the case of the overlong line the key comes twice, and the readable second one
    // has to win. The header made of "Q" is not [Quillet], so the key under it does not count.
    return {
        {"empty", "", false},
        {"binary", binary, false},
        {"binary then the key", binary + "\n" + key, true},
        {"key then binary", key + binary, true},
        {"NUL inside the key", "[Quillet]\nEnable\0LogLog=1\n"s, false},
        {"huge, the key at its end", Repeat("; comment line\r\n", 40 * kMegabyte) + key, true},
        {"line longer than any buffer, then the key",
         "[Quillet]\nEnableLogLog=" + std::string(8 * kMegabyte, '1') + "\n" + key, true},
        {"section header longer than any buffer",
         "[" + std::string(8 * kMegabyte, 'Q') + "]\n" + "EnableLogLog=1\n", false},
        {"no line end at all", std::string(8 * kMegabyte, '['), false},
    };
}

TEST(BrokenConfiguration, LoadFileSurvivesEveryBrokenFile) {
    const fs::path directory = FreshDirectory("ini");
    for (const IniCase& broken : BrokenIniFiles()) {
        SCOPED_TRACE(broken.name);
        WriteFile(directory / "Quillet.ini", broken.content);
        const auto tree = BSTINI::LoadFile((directory / "Quillet.ini").string());
        // The default is false, so true can come from the file alone.
        EXPECT_EQ(tree.Into("Quillet").TryGet("EnableLogLog", false), broken.enabled);
    }
    fs::remove_all(directory);
}

TEST(BrokenConfiguration, DirectoryInPlaceOfTheFileReadsAsNoFile) {
    const fs::path directory = FreshDirectory("ini-dir");
    fs::create_directory(directory / "Quillet.ini");
    const auto tree = BSTINI::LoadFile((directory / "Quillet.ini").string());
    EXPECT_FALSE(tree.Into("Quillet").TryGet("EnableLogLog", false));
    // Asked with both defaults, the key gives each one back, which shows that it is absent and not
    // read as a fixed value.
    EXPECT_TRUE(tree.Into("Quillet").TryGet("EnableLogLog", true));
    fs::remove_all(directory);
}

// The attach step over a host executable in `directory`, put back to the real one afterwards.
class AttachBeside {
  public:
    // Detaches first, as the test process is already attached. The file "host" is never created:
    // its path supplies the directory of Quillet.ini and the name in the log file.
    explicit AttachBeside(const fs::path& directory) {
        Quillet::Startup::Detach();
        Quillet::Startup::Attach((directory / "host").string());
    }
    ~AttachBeside() {
        Quillet::Startup::Detach();
        Quillet::Startup::Attach();
    }
};

// "host" is the file name AttachBeside passes to Attach, and the process id is that of this test,
// so the name is the same in each round.
fs::path LogFileOf(const fs::path& directory) {
    return directory / ("Quillet.host.PID-" + std::to_string(Quillet::os::ProcessId()) + ".log");
}

TEST(BrokenConfiguration, AttachStepSurvivesEveryBrokenFile) {
    const fs::path directory = FreshDirectory("attach");
    for (const IniCase& broken : BrokenIniFiles()) {
        SCOPED_TRACE(broken.name);
        WriteFile(directory / "Quillet.ini", broken.content);
        // The attach step reads no configuration over 1 MiB, whatever it holds.
        const bool enabled = broken.enabled && broken.content.size() <= kMegabyte;
        {
            const AttachBeside attach(directory);
            // The size limit makes two cases differ from LoadFile: "huge, the key at its end" and
            // the 8 MiB line both hold a valid key, yet leave logging off here.
            EXPECT_EQ(Quillet::Utility::IsLogOn(), enabled);
            EXPECT_EQ(Quillet::LogLog::IsEnable(), enabled);
        }
        // Checked after the inner block, when AttachBeside has detached. A host with logging off
        // must not leave even an empty file.
        EXPECT_EQ(fs::exists(LogFileOf(directory)), enabled);
        // The next round uses the same name, so a file left here would make a disabled case look
        // enabled. Removing a file that does not exist is no error.
        fs::remove(LogFileOf(directory));
    }
    // The file has to go first, since a directory cannot be created under a name that is taken.
    fs::remove(directory / "Quillet.ini");
    fs::create_directory(directory / "Quillet.ini");
    {
        const AttachBeside attach(directory);
        EXPECT_FALSE(Quillet::Utility::IsLogOn());
    }
    fs::remove_all(directory);
}

}  // namespace
