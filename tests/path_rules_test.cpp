// The Windows path rules run on every platform: split and normalisation under those rules.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "levels_time/path_rules.h"
#include "support/canary.h"

using Brontal::Utility::String::WString;
using Quillet::Paths::kPartSize;
using Quillet::Paths::NormalizePath;
using Quillet::Paths::SplitWindowsPath;
using Quillet::Paths::WindowsPathRules;

namespace {

struct SplitParts {
    std::wstring drive, directory, baseName, extension;
    bool fits;
};

SplitParts Split(const wchar_t* path) {
    wchar_t drive[kPartSize], directory[kPartSize], baseName[kPartSize], extension[kPartSize];
    const bool fits = SplitWindowsPath(path, drive, directory, baseName, extension);
    return {drive, directory, baseName, extension, fits};
}

std::wstring WindowsNormalized(const std::wstring& path, int limit = 260) {
    return std::wstring(std::wstring_view(NormalizePath(path.c_str(), limit, WindowsPathRules())));
}

}  // namespace

TEST(SplitWindowsPath, PartsAsTheRuntimeSplitsThem) {
    struct Case {
        const wchar_t* path;
        const wchar_t *drive, *directory, *baseName, *extension;
    };
    const Case cases[] = {
        {L"C:\\logs\\app.log", L"C:", L"\\logs\\", L"app", L".log"},
        {L"C:/logs/app.log", L"C:", L"/logs/", L"app", L".log"},
        {L"\\\\server\\share\\a.log", L"", L"\\\\server\\share\\", L"a", L".log"},
        {L"logs\\app.tar.gz", L"", L"logs\\", L"app.tar", L".gz"},
        {L"a.b\\c", L"", L"a.b\\", L"c", L""},  // a dot inside the directory is no extension
        {L".hidden", L"", L"", L"", L".hidden"},
        {L"name.", L"", L"", L"name", L"."},
        {L"C:app.log", L"C:", L"", L"app", L".log"},
        {L"C:", L"C:", L"", L"", L""},
        {L"x:y:z", L"x:", L"", L"y:z", L""},
        {L":", L"", L"", L":", L""},
        // A drive is an ASCII letter and a colon: any other character before a colon is no
        // drive, and the colon stays in the part it lies in.
        {L"c:x.log", L"c:", L"", L"x", L".log"},
        {L"5:04.log", L"", L"", L"5:04", L".log"},
        {L"_:\\x.log", L"", L"_:\\", L"x", L".log"},
        {L"\\:x.log", L"", L"\\", L":x", L".log"},
        {L"{:x}.log", L"", L"", L"{:x}", L".log"},
        {L"::", L"", L"", L"::", L""},
        {L"@:x", L"", L"", L"@:x", L""},
        {L"[:x", L"", L"", L"[:x", L""},
        {L"\u00e9:x", L"", L"", L"\u00e9:x", L""},
        {L"logs\\", L"", L"logs\\", L"", L""},
        {L"", L"", L"", L"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "path " << std::wstring(c.path).size() << " chars");
        const SplitParts parts = Split(c.path);
        EXPECT_EQ(parts.drive, c.drive);
        EXPECT_EQ(parts.directory, c.directory);
        EXPECT_EQ(parts.baseName, c.baseName);
        EXPECT_EQ(parts.extension, c.extension);
        EXPECT_TRUE(parts.fits);
    }
    EXPECT_EQ(Split(nullptr).baseName, L"");
}

TEST(SplitWindowsPath, OverlongPartIsCutInsideItsBuffer) {
    const std::wstring longDirectory = L"\\" + std::wstring(400, L'd') + L"\\";
    const std::wstring longBase(300, L'b');
    const std::wstring path = L"C:" + longDirectory + longBase + L".log";

    using quillet_test::CanaryBuffer;
    constexpr int kBytes = kPartSize * static_cast<int>(sizeof(wchar_t));
    CanaryBuffer drive(kBytes), directory(kBytes), baseName(kBytes), extension(kBytes);
    auto wide = [](CanaryBuffer& b) { return reinterpret_cast<wchar_t*>(b.data()); };

    EXPECT_FALSE(SplitWindowsPath(path.c_str(), wide(drive), wide(directory), wide(baseName),
                                  wide(extension)));
    for (CanaryBuffer* b : {&drive, &directory, &baseName, &extension}) {
        EXPECT_TRUE(b->GuardsIntact());
    }
    EXPECT_EQ(std::wstring(wide(drive)), L"C:");
    EXPECT_EQ(std::wstring(wide(directory)), longDirectory.substr(0, kPartSize - 1));
    EXPECT_EQ(std::wstring(wide(baseName)), longBase.substr(0, kPartSize - 1));
    EXPECT_EQ(std::wstring(wide(extension)), L".log");
}

TEST(NormalizeWindowsPath, CleansDirectoryAndNameButNotTheDrive) {
    struct Case {
        const wchar_t* path;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\logs\\app:1.log", L"C:\\logs\\app_1.log"},
        {L"C:\\logs\\a*b?.log", L"C:\\logs\\a_b_.log"},
        {L"C:/logs/app.log", L"C:_logs_app.log"},
        {L"C:\\l#g,s\\<a>^.log", L"C:\\l_g_s\\_a__.log"},
        {L"\\\\server\\share\\app.log", L"\\\\server\\share\\app.log"},
        {L"logs\\app.log", L"logs\\app.log"},
        {L"app.log", L"app.log"},
        {L"C:\\logs\\a|b\"c.log", L"C:\\logs\\a|b\"c.log"},
        {L"C:\\logs\\app. ", L"C:\\logs\\app. "},
        {L"C:\\logs\\CON", L"C:\\logs\\CON"},
        {L"C:\\logs\\\u00e9t\u00e9\u007f~.log", L"C:\\logs\\\u00e9t\u00e9\u007f~.log"},
        // Only an ASCII letter before a colon makes a drive; every other colon is replaced.
        {L"5:04.log", L"5_04.log"},
        {L"_:\\x.log", L"__\\x.log"},
        {L"\\:x.log", L"\\_x.log"},
        {L"{:x}.log", L"{_x}.log"},
        {L"z:x:y.log", L"z:x_y.log"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowsNormalized(c.path), c.expected);
    }
}

TEST(NormalizeWindowsPath, ControlCharacterEndsItsPart) {
    EXPECT_EQ(WindowsNormalized(L"C:\\logs\\a\tb.log"), L"C:\\logs\\a");
    EXPECT_EQ(WindowsNormalized(L"C:\\lo\ngs\\app.log"), L"C:\\loapp.log");
    EXPECT_EQ(WindowsNormalized(L"C:\\logs\\app.lo\x1f"), L"C:\\logs\\app.lo");
    EXPECT_EQ(WindowsNormalized(L"C:\\logs\\\x01"
                                L"app.log"),
              L"C:\\logs\\");
    // Without a drive the colon belongs to the directory, which ends at the carriage return.
    EXPECT_EQ(WindowsNormalized(L"C\r:\\logs\\app.log"), L"Capp.log");
}

TEST(NormalizeWindowsPath, LimitCutsEachPartBeforeCleaning) {
    EXPECT_EQ(WindowsNormalized(L"C:\\logs\\app.log", 5), L"C:\\logsapp.l");
    EXPECT_EQ(WindowsNormalized(L"C:\\logs\\app.log", 0), L"C:");
    EXPECT_EQ(WindowsNormalized(L"logs\\app.log", 0), L"");
    EXPECT_EQ(WindowsNormalized(L"C:\\logs\\app.log", -3), L"C:");
    // A control character beyond the limit is never reached.
    EXPECT_EQ(WindowsNormalized(L"C:\\logs\\app.l\tg", 5), L"C:\\logsapp.l");
}

TEST(NormalizeWindowsPath, OverlongPartsStayBounded) {
    const std::wstring directory = L"\\" + std::wstring(400, L'd') + L"\\";
    const std::wstring base(300, L'b');
    // The split keeps 259 characters of each part; the limit then cuts the directory and the
    // name, base name and extension together, separately.
    const std::wstring path = L"C:" + directory + base + L".log";
    EXPECT_EQ(WindowsNormalized(path),
              L"C:" + directory.substr(0, 259) + base.substr(0, 259) + L".");
    EXPECT_EQ(WindowsNormalized(path, 1000),
              L"C:" + directory.substr(0, 259) + base.substr(0, 259) + L".log");
}
