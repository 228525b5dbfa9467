// Start-up on Windows: the DLL's version resource as the version line reads it, and the
// executable's directory as the loader reports it.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "quillet/version.h"
#include "startup/file_version_info.h"
#include "startup/module.h"

using Quillet::Startup::FileVersionInfo;

namespace {

std::string Text(const Brontal::Utility::String::DString& text) {
    return std::string(std::string_view(text));
}

// The DLL is built beside the test programs.
std::string LibraryBesideTheTests() {
    return Text(Quillet::gModuleDirectory) + "Quillet.Utility64.dll";
}

}  // namespace

TEST(VersionResourceWin32, DllCarriesTheProjectVersion) {
    const FileVersionInfo info(LibraryBesideTheTests().c_str());
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(Text(info.ToString()), QUILLET_VERSION_STRING);
    EXPECT_EQ(info.block.fileVersionMS,
              static_cast<Quillet::ULong>(QUILLET_VERSION_MAJOR << 16 | QUILLET_VERSION_MINOR));
    EXPECT_EQ(info.block.fileVersionLS,
              static_cast<Quillet::ULong>(QUILLET_VERSION_PATCH << 16 | QUILLET_VERSION_TWEAK));
    EXPECT_EQ(info.block.productVersionMS, info.block.fileVersionMS);
    EXPECT_EQ(info.block.fileType, static_cast<Quillet::ULong>(VFT_DLL));
}

// The fields beside the versions: a DLL for 32- and 64-bit Windows, without a subtype, flags or
// a date.
TEST(VersionResourceWin32, DllHasNoSubtypeFlagsOrDate) {
    const FileVersionInfo info(LibraryBesideTheTests().c_str());
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.block.fileSubtype, static_cast<Quillet::ULong>(VFT2_UNKNOWN));
    EXPECT_EQ(info.block.fileOS, static_cast<Quillet::ULong>(VOS_NT_WINDOWS32));
    EXPECT_EQ(info.block.fileFlagsMask, static_cast<Quillet::ULong>(VS_FFI_FILEFLAGSMASK));
    EXPECT_EQ(info.block.fileFlags, 0u);
    EXPECT_EQ(info.block.fileDateMS, 0u);
    EXPECT_EQ(info.block.fileDateLS, 0u);
}

TEST(VersionResourceWin32, FileWithoutResourceGivesNoText) {
    // The test program itself carries no version resource.
    const FileVersionInfo info(Quillet::os::ExecutablePath().c_str());
    EXPECT_FALSE(info.valid);
    EXPECT_EQ(Text(info.ToString()), "");
    const FileVersionInfo missing("Z:\\no\\such\\file.dll");
    EXPECT_FALSE(missing.valid);
}

TEST(ModulePathWin32, DirectoryIsTheExecutablesEndingInABackslash) {
    const std::string path = Quillet::os::ExecutablePath();
    const std::string directory = Text(Quillet::gModuleDirectory);
    EXPECT_EQ(Text(Quillet::gModulePath), path);
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '\\');
    EXPECT_EQ(path.substr(0, directory.size()), directory);
    EXPECT_EQ(path.substr(directory.size()), "startup_win32_test.exe");
    EXPECT_EQ(directory[1], ':');
}
