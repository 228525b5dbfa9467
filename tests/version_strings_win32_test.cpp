// The version resources of the DLL and of the tool name the flavour they were built in (the C
// runtime and the C++ library), so that the two flavours' DLLs, alike in name and version, can
// be told apart from a file's properties. The flavour expected is the one this test program is
// compiled in, read from its own compiler's macros.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "quillet/version.h"
#include "startup/module.h"

namespace {

#if defined(_UCRT)
constexpr std::string_view kCRuntime = "UCRT";
#else
constexpr std::string_view kCRuntime = "msvcrt";
#endif
#if defined(_LIBCPP_VERSION)
constexpr std::string_view kCxxLibrary = "libc++";
#else
constexpr std::string_view kCxxLibrary = "libstdc++";
#endif

// One text of the file's version resource (US English, Unicode code page), or "" without it.
std::string VersionString(const std::string& path, const char* name) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
    if (size == 0) return "";
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) return "";
    const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), key.c_str(), &value, &length) || length == 0) return "";
    return std::string(static_cast<const char*>(value));
}

// The parts one after the other (appended, which GCC 12 does not mistake for an overlapping
// copy as it does a chain of operator+).
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts)
        text.append(part);
    return text;
}

std::string BesideTheTests(const char* file) {
    return std::string(std::string_view(Quillet::gModuleDirectory)) + file;
}

struct Binary {
    const char* file;
    const char* description;
};

const Binary kBinaries[] = {
    {"Quillet.Utility64.dll", "Utility library of the Quillet logging framework"},
    {"quillet.exe", "Quillet command-line tool"},
};

}  // namespace

TEST(VersionStringsWin32, NameTheFlavourAndTheVersion) {
    for (const Binary& binary : kBinaries) {
        SCOPED_TRACE(binary.file);
        const std::string path = BesideTheTests(binary.file);
        // A build without the tool has no quillet.exe to look at.
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        EXPECT_EQ(VersionString(path, "FileDescription"),
                  Joined({binary.description, " (", kCRuntime, ", ", kCxxLibrary, ")"}));
        const std::string comments = VersionString(path, "Comments");
        EXPECT_NE(comments.find(Joined({"C runtime ", kCRuntime, ","})), std::string::npos)
            << comments;
        EXPECT_NE(comments.find(Joined({"C++ library ", kCxxLibrary, " "})), std::string::npos)
            << comments;
        EXPECT_EQ(VersionString(path, "OriginalFilename"), binary.file);
        EXPECT_EQ(VersionString(path, "FileVersion"), QUILLET_VERSION_STRING);
    }
}
