// An installed program (its folder not the user's to write) switches the diagnostic log on
// from the user's own configuration folder, read only when no Quillet.ini lies beside the
// executable; the log is then written beside the file that switched it on.

#include <quillet/log_log.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/os.h"
#include "startup/module.h"
#include "support/scoped_variable.h"
#include "support/text_files.h"
#include "support/unique_name.h"

namespace {

namespace fs = std::filesystem;
using quillet_test::ScopedVariable;
using quillet_test::WriteFile;

constexpr const char* kOn = "[Quillet]\nEnableLogLog=1\n";
constexpr const char* kOff = "[Quillet]\nEnableLogLog=0\n";

// A made-up executable in a folder of its own, and a home with nothing in it; afterwards the
// process is attached again as the loader left it.
class UserConfigurationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Quillet::Startup::Detach();
        root = fs::temp_directory_path() / ("quillet-user-config-" + UniqueNameSuffix());
        fs::create_directories(root / "bin");
        fs::create_directories(root / "home");
        executable = (root / "bin" / "Host").string();
    }
    void TearDown() override {
        Quillet::Startup::Detach();
        fs::remove_all(root);
        Quillet::Startup::Attach();
    }

    fs::path LogIn(const fs::path& folder) const {
        return folder / ("Quillet.Host.PID-" + std::to_string(Quillet::os::ProcessId()) + ".log");
    }

    fs::path root;
    std::string executable;
};

TEST_F(UserConfigurationTest, TheUserFolderCountsOnlyWithoutAFileBesideTheExecutable) {
    struct Case {
        const char* name;
        const char* beside;         // Quillet.ini beside the executable; null: none
        const char* configDir;      // QUILLET_CONFIG_DIR, below root; null: unset
        const char* xdgConfigHome;  // XDG_CONFIG_HOME, below root; null: unset
        const char* written;        // the folder, below root, given Quillet.ini kOn
        const char* logFolder;      // below root; null: the log stays off
    };
    const Case cases[] = {
        {"none anywhere", nullptr, nullptr, nullptr, nullptr, nullptr},
        {"the named folder", nullptr, "config", nullptr, "config", "config"},
        {"the named folder first", nullptr, "config", "xdg", "xdg/quillet", nullptr},
        {"XDG_CONFIG_HOME's quillet folder", nullptr, nullptr, "xdg", "xdg/quillet", "xdg/quillet"},
        {"HOME's .config/quillet", nullptr, nullptr, nullptr, "home/.config/quillet",
         "home/.config/quillet"},
        {"beside wins when it says off", kOff, "config", nullptr, "config", nullptr},
        {"beside wins when it says on", kOn, "config", nullptr, "config", "bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "config");
        fs::remove_all(root / "xdg");
        fs::remove_all(root / "home");
        fs::remove(root / "bin" / "Quillet.ini");
        if (c.beside) WriteFile(root / "bin" / "Quillet.ini", c.beside);
        if (c.written) {
            fs::create_directories(root / c.written);
            WriteFile(root / c.written / "Quillet.ini", kOn);
        }
        const std::string configDir = (root / (c.configDir ? c.configDir : "")).string();
        const std::string xdg = (root / (c.xdgConfigHome ? c.xdgConfigHome : "")).string();
        const std::string home = (root / "home").string();
        ScopedVariable named("QUILLET_CONFIG_DIR", c.configDir ? configDir.c_str() : nullptr);
        ScopedVariable xdgVariable("XDG_CONFIG_HOME", c.xdgConfigHome ? xdg.c_str() : nullptr);
        ScopedVariable homeVariable("HOME", home.c_str());

        Quillet::Startup::Attach(executable);
        EXPECT_EQ(Quillet::LogLog::IsEnable(), c.logFolder != nullptr);
        Quillet::Startup::Detach();
        // Nothing is written beside the executable unless the file there asked for it.
        const std::string logFolder = c.logFolder ? c.logFolder : "";
        if (!logFolder.empty()) {
            EXPECT_TRUE(fs::exists(LogIn(root / logFolder)));
        }
        EXPECT_EQ(fs::exists(LogIn(root / "bin")), logFolder == "bin");
        fs::remove(LogIn(root / "bin"));
    }
}

// A relative path would name whatever the current directory holds, as a relative
// "Quillet.ini" would: such a variable is passed over, as XDG's rules say.
TEST(UserConfigurationDirectory, OnlyAbsolutePathsCount) {
    struct Case {
        const char* configDir;
        const char* xdgConfigHome;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/etc/app", "/x", "/h", "/etc/app/"},
        {"/etc/app/", nullptr, nullptr, "/etc/app/"},
        {"relative", "/x", "/h", "/x/quillet/"},
        {"", "/x/", "/h", "/x/quillet/"},
        {nullptr, "relative", "/h", "/h/.config/quillet/"},
        {nullptr, nullptr, "/h/", "/h/.config/quillet/"},
        {nullptr, nullptr, "relative", ""},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        ScopedVariable named("QUILLET_CONFIG_DIR", c.configDir);
        ScopedVariable xdg("XDG_CONFIG_HOME", c.xdgConfigHome);
        ScopedVariable home("HOME", c.home);
        EXPECT_EQ(Quillet::os::UserConfigurationDirectory(), c.expected)
            << (c.configDir ? c.configDir : "-") << " " << (c.xdgConfigHome ? c.xdgConfigHome : "-")
            << " " << (c.home ? c.home : "-");
    }
}

}  // namespace
