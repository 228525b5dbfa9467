// File-name rules on Windows: the exported normalisation with the runtime's own split, and the
// portable split of the same rules against the runtime's _wsplitpath_s and _splitpath_s.

#include <cctype>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "levels_time/path_rules.h"
#include "platform/os.h"
#include "quillet/file_name.h"
#include "startup/module.h"

namespace {

constexpr int kPart = Quillet::Paths::kPartSize;

std::wstring Normalized(const std::wstring& path, int limit = 260) {
    return std::wstring(
        std::wstring_view(Quillet::Utility::NormalizeForFileName(path.c_str(), limit)));
}

struct WideParts {
    wchar_t drive[kPart], directory[kPart], baseName[kPart], extension[kPart];
    std::wstring Joined() const {
        return std::wstring(drive) + L'|' + directory + L'|' + baseName + L'|' + extension;
    }
};

struct NarrowParts {
    char drive[kPart], directory[kPart], baseName[kPart], extension[kPart];
    std::string Joined() const {
        return std::string(drive) + '|' + directory + '|' + baseName + '|' + extension;
    }
};

// Paths of up to 40 characters from drive letters, colons, both slashes, dots, blanks and
// ordinary characters, weighted so that drives, directories and extensions all come up often.
std::string RandomPath(std::mt19937& random) {
    static constexpr std::string_view kAlphabet = "Cd:\\/\\/..  ab_x-~";
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(kAlphabet.size()) - 1);
    std::string path;
    if (random() % 3 == 0) path = std::string(1, static_cast<char>('A' + random() % 26)) + ':';
    for (int n = length(random); n > 0; --n)
        path += kAlphabet[pick(random)];
    return path;
}

}  // namespace

TEST(NormalizeForFileNameWin32, CasesThroughTheRuntimeSplit) {
    struct Case {
        const wchar_t* path;
        int limit;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\logs\\app:1.log", 260, L"C:\\logs\\app_1.log"},
        {L"C:\\logs\\a*b?.log", 260, L"C:\\logs\\a_b_.log"},
        {L"C:/logs/app.log", 260, L"C:_logs_app.log"},
        {L"\\\\server\\share\\app.log", 260, L"\\\\server\\share\\app.log"},
        {L"logs\\app.log", 260, L"logs\\app.log"},
        {L"app.log", 260, L"app.log"},
        {L"C:\\logs\\a|b\".log", 260, L"C:\\logs\\a|b\".log"},
        {L"C:\\logs\\a\tb.log", 260, L"C:\\logs\\a"},
        {L"C:\\lo\ngs\\app.log", 260, L"C:\\loapp.log"},
        {L"C:\\logs\\app. ", 260, L"C:\\logs\\app. "},
        {L"C:\\logs\\CON", 260, L"C:\\logs\\CON"},
        {L"C:\\logs\\app.log", 5, L"C:\\logsapp.l"},
        {L"C:\\logs\\app.log", 0, L"C:"},
        {L"logs\\app.log", 0, L""},
        {L"", 260, L""},
        // The runtime takes any character before a colon for a drive; only a letter is one.
        {L"5:04.log", 260, L"5_04.log"},
        {L"_:\\x.log", 260, L"__\\x.log"},
        {L"\\:x.log", 260, L"\\_x.log"},
        {L"{:x}.log", 260, L"{_x}.log"},
        {L"\u00e9:x.log", 260, L"\u00e9_x.log"},
        {L"z:x:y.log", 260, L"z:x_y.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "limit " << c.limit << ", path of "
                                        << std::wstring(c.path).size() << " chars");
        EXPECT_EQ(Normalized(c.path, c.limit), c.expected);
    }
}

TEST(NormalizeForFileNameWin32, PathLongerThanASplitPartIsCutNotCleared) {
    // The runtime would clear every part of such a path; the long base name is cut instead.
    const std::wstring path = L"C:\\logs\\" + std::wstring(300, L'a') + L".log";
    EXPECT_EQ(Normalized(path, 400), L"C:\\logs\\" + std::wstring(259, L'a') + L".log");
}

TEST(SplitWindowsPathWin32, EqualsTheRuntimeSplitOnRandomPaths) {
    std::mt19937 random(20240305);
    for (int i = 0; i < 20000; ++i) {
        const std::string narrow = RandomPath(random);
        const std::wstring wide(narrow.begin(), narrow.end());
        SCOPED_TRACE("path [" + narrow + "]");

        // Where the runtime takes a character other than a letter for a drive, the portable
        // split differs on purpose (OnlyALetterBeforeAColonIsADrive).
        if (narrow.size() >= 2 && narrow[1] == ':' &&
            !std::isalpha(static_cast<unsigned char>(narrow[0])))
            continue;
        WideParts runtime{}, portable{}, native{};
        ASSERT_EQ(_wsplitpath_s(wide.c_str(), runtime.drive, kPart, runtime.directory, kPart,
                                runtime.baseName, kPart, runtime.extension, kPart),
                  0);
        ASSERT_TRUE(Quillet::Paths::SplitWindowsPath(wide.c_str(), portable.drive,
                                                     portable.directory, portable.baseName,
                                                     portable.extension));
        Quillet::os::SplitPath(wide.c_str(), native.drive, native.directory, native.baseName,
                               native.extension);
        ASSERT_EQ(portable.Joined(), runtime.Joined());
        ASSERT_EQ(native.Joined(), runtime.Joined());

        NarrowParts narrowRuntime{};
        ASSERT_EQ(
            _splitpath_s(narrow.c_str(), narrowRuntime.drive, kPart, narrowRuntime.directory, kPart,
                         narrowRuntime.baseName, kPart, narrowRuntime.extension, kPart),
            0);
        const std::string joined = narrowRuntime.Joined();
        ASSERT_EQ(std::wstring(joined.begin(), joined.end()), runtime.Joined());
    }
}

// Through the runtime's split, as the library uses it on Windows: a pattern whose expansion has
// a character other than a letter before a colon is anchored, and its colon replaced.
TEST(PatternToFileNameWin32, OnlyALetterBeforeAColonIsADrive) {
    const Brontal::Utility::String::DString saved = Quillet::gModuleDirectory;
    Quillet::gModuleDirectory = Brontal::Utility::String::DString("C:\\Apps\\", 8);
    const struct {
        const char* pattern;
        const wchar_t* expected;
    } cases[] = {
        {"5:04.log", L"C:\\Apps\\5_04.log"}, {"_:\\x.log", L"C:\\Apps\\__\\x.log"},
        {"{:x}.log", L"C:\\Apps\\{_x}.log"}, {"\xc3\xa9:x.log", L"C:\\Apps\\\u00e9_x.log"},
        {"d:\\x.log", L"d:\\x.log"},
    };
    Quillet::Int64 moment = 1709582582;
    for (const auto& c : cases) {
        EXPECT_EQ(std::wstring(
                      std::wstring_view(Quillet::Utility::PatternToFileName(c.pattern, &moment))),
                  c.expected)
            << c.pattern;
    }
    Quillet::gModuleDirectory = saved;
}

// The system's texts are in the process code page, the expansion is read as UTF-8: a letter
// beyond ASCII in the executable's directory must survive the trip, not become U+FFFD.
TEST(PatternToFileNameWin32, SystemTextsKeepLettersBeyondAscii) {
    const char directory[] = "C:\\Caf\xE9\\";
    wchar_t widened[16] = {};
    ASSERT_EQ(Quillet::os::WidenFromProcessCodePage(directory, -1, widened, 16), 8);
    ASSERT_NE(widened[6], L'\xFFFD');

    const Brontal::Utility::String::DString saved = Quillet::gModuleDirectory;
    Quillet::gModuleDirectory = Brontal::Utility::String::DString(directory, 8);
    Quillet::Int64 moment = 0;
    const std::wstring path(
        std::wstring_view(Quillet::Utility::PatternToFileName("{AppPath}x.log", &moment)));
    Quillet::gModuleDirectory = saved;
    EXPECT_EQ(path, std::wstring(widened) + L"x.log");

    char utf8[8] = {};
    EXPECT_EQ(Quillet::os::ProcessCodePageToUtf8("\xE9", 1, utf8, sizeof utf8), 2);
    EXPECT_EQ(Quillet::os::ProcessCodePageToUtf8("\xE9", 1, utf8, 2), 0) << "no room for the NUL";
}
