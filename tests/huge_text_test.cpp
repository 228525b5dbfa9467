// Texts of 2 GiB and more through the C interface and the diagnostic log: every length the
// library counts in int is clamped there, so none wraps into a negative or a small count. The
// texts are mapped, not allocated (support/long_text.h), and each is passed where it is read
// in place; the functions that copy a text first (the event's texts, a level text, the context
// values) would allocate its 2 GiB and are left out.
#include <quillet/log_log.h>
#include <quillet/quillet.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "support/canary.h"
#include "support/long_text.h"
#include "support/text_files.h"
#include "support/unique_name.h"

namespace {

using quillet_test::CanaryBuffer;
using quillet_test::LongText;

// Beyond INT_MAX, where an int count turns negative, and beyond UINT32_MAX, where it wraps to
// a small one (5).
constexpr std::size_t kNegative = (std::size_t{1} << 31) + 5;
constexpr std::size_t kWrapsToFive = (std::size_t{1} << 32) + 5;

struct HugeCase {
    const char* name;
    std::size_t length;
    const char* head;
    char fill;
    const char* tail;
    // Calls the function with the huge text into a buffer of 16 bytes.
    std::function<int(const char* huge, char* out, int room)> call;
    const char* expected;
};

const HugeCase kCases[] = {
    {"literal layout", kNegative, "", 'x', "",
     [](const char* huge, char* out, int room) {
         return quillet_layout_format(huge, nullptr, out, room);
     },
     "xxxxxxxxxxxxxxx"},
    {"unknown layout token, then literal text", kNegative, "{", 'x', "}tail",
     [](const char* huge, char* out, int room) {
         return quillet_layout_format(huge, nullptr, out, room);
     },
     "tail"},
    {"user pattern", kNegative, "", 'x', "",
     [](const char* huge, char* out, int room) {
         return quillet_user_pattern_convert(huge, "k", "v", out, room);
     },
     "xxxxxxxxxxxxxxx"},
    {"unclosed user token that matches", kNegative, "{", 'x', "",
     [](const char* huge, char* out, int room) {
         return quillet_user_pattern_convert(huge, "x", "v", out, room);
     },
     "v"},
    {"key longer than the token", kWrapsToFive, "", 'x', "",
     [](const char* huge, char* out, int room) {
         return quillet_user_pattern_convert("{xxxxx}", huge, "v", out, room);
     },
     "{xxxxx}"},
    {"user value", kWrapsToFive, "", 'x', "",
     [](const char* huge, char* out, int room) {
         return quillet_user_pattern_convert("{k}", "k", huge, out, room);
     },
     "xxxxxxxxxxxxxxx"},
};

TEST(HugeText, CountsOfTheCInterfaceNeitherWrapNorTurnNegative) {
    for (const HugeCase& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(c.length) + " characters");
        const LongText huge(c.length, c.head, c.fill, c.tail);
        if (huge.Data() == nullptr) GTEST_SKIP() << "the system refuses the mapping";
        CanaryBuffer out(16);
        const int count = c.call(huge.Data(), out.data(), out.size());
        EXPECT_TRUE(out.GuardsIntact());
        EXPECT_EQ(out.Text(), c.expected);
        EXPECT_EQ(count, static_cast<int>(std::string(c.expected).size()));
    }
}

// A file-name pattern takes part with its first 260 characters, however long it is.
TEST(HugeText, FileNamePatternGivesWhatItsFirstCharactersGive) {
    const int64_t moment = 1709611382;
    char expected[1024];
    const int expectedCount = quillet_pattern_to_file_name(std::string(300, 'x').c_str(), &moment,
                                                           expected, sizeof expected);
    for (const std::size_t length : {kNegative, kWrapsToFive}) {
        const LongText huge(length, "", 'x', "");
        if (huge.Data() == nullptr) GTEST_SKIP() << "the system refuses the mapping";
        char out[1024];
        EXPECT_EQ(quillet_pattern_to_file_name(huge.Data(), &moment, out, sizeof out),
                  expectedCount);
        EXPECT_STREQ(out, expected);
    }
}

// A diagnostic line with a huge text argument, or a huge template, is cut to the thread's
// scratch buffer like any long line.
TEST(HugeText, DiagnosticLinesAreCutToTheScratchBuffer) {
    namespace fs = std::filesystem;
    const fs::path directory = fs::temp_directory_path() / ("quillet-huge-" + UniqueNameSuffix());
    fs::create_directories(directory);
    const fs::path file = directory / "huge.log";
    {
        const LongText huge(kNegative, "", 'm', "");
        if (huge.Data() == nullptr) GTEST_SKIP() << "the system refuses the mapping";
        ASSERT_TRUE(Quillet::LogLog::Open(file.string().c_str()));
        quillet_log_write(QUILLET_LEVEL_WARN, huge.Data());
        Quillet::LogLog::Write(QUILLET_LEVEL_WARN, huge.Data());
        Quillet::LogLog::Write(QUILLET_LEVEL_WARN, "after");
        Quillet::LogLog::Close();
    }
    const std::vector<std::string> lines = quillet_test::SplitLines(quillet_test::ReadFile(file));
    fs::remove_all(directory);
    std::vector<std::size_t> longLines;
    for (const std::string& line : lines) {
        if (line.find("mmmm") != std::string::npos) longLines.push_back(line.size());
    }
    ASSERT_EQ(longLines.size(), 2u);
    for (const std::size_t size : longLines) {
        EXPECT_GT(size, 4000u);
        EXPECT_LT(size, 4200u);
    }
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.ends_with(" - after"); }),
              1);
}

}  // namespace
