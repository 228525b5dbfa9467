// Context values in file names: an MDC or NDC value is one name, never a path. Its separators
// and colons become "_" and a value of dots alone becomes as many "_", so that a thread's
// context (often request data) can neither climb out of the configured directory, nor root
// the path, nor choose a drive. GlobalMap values, the host's own configuration, and every
// value in a layout stay as they are.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "support/ascii_text.h"

#include "levels_time/path_rules.h"
#include "pattern/file_name_path.h"
#include "pattern/file_name_tokens.h"
#include "platform/os.h"
#include "quillet/file_name.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "startup/module.h"

using Brontal::Utility::String::DString;
using Brontal::Utility::String::StringView_Base;
using Quillet::Int64;
using Quillet::ThreadContext;

namespace {

using quillet_test::Narrow;
using quillet_test::Wide;

bool OnWindows() {
    return Quillet::os::PathSeparator() == '\\';
}

// A value and the name it becomes in a file name.
struct ValueCase {
    const char* value;
    const char* name;
};

const ValueCase kValues[] = {
    {"..\\..\\outside\\x", ".._.._outside_x"},
    {"C:\\Windows\\x", "C__Windows_x"},
    {"/etc/cron.d/x", "_etc_cron.d_x"},
    {"\\\\server\\share\\x", "__server_share_x"},
    {"D:", "D_"},
    {"..", "__"},
    {".", "_"},
    {"...", "___"},
    {"a..b", "a..b"},
    {"alice", "alice"},
};

// A value with a character below 0x20, which ends the part of the path that the value
// stands in: the dots rule reads what is left before it. The name is what follows "logs\".
const ValueCase kValuesCut[] = {
    {"..\tx", "__"}, {"..\x01", "__"}, {"..\r\n", "__"}, {"..\x1f..", "__"},
    {".\t", "_"},    {". .\n", "_ _"}, {"a.\t", "a."},   {"\t..", ""},
};

class ContextInFileName : public testing::Test {
  protected:
    void SetUp() override {
        m_savedDirectory = Quillet::gModuleDirectory;
        ThreadContext::Map::Clear();
        ThreadContext::Stack::Clear();
    }
    void TearDown() override {
        Quillet::gModuleDirectory = m_savedDirectory;
        ThreadContext::Map::Clear();
        ThreadContext::Stack::Clear();
        Quillet::GlobalContext::Map::Remove("root");
    }

    // Under the Windows rules, with the host in C:\Apps\.
    static std::wstring ExpandWindows(const char* pattern) {
        Quillet::gModuleDirectory = Narrow("C:\\Apps\\");
        const Int64 time = 0;
        return std::wstring(std::wstring_view(Quillet::Utility::ExpandFileNamePattern(
            pattern, &time, Quillet::Paths::WindowsPathRules())));
    }

    // Through the exported function under this platform's rules, with the host in C:\Apps\ or
    // /opt/app/; `expected` is written with backslashes.
    static void ExpectNative(const char* pattern, const std::string& expected) {
        std::string path = (OnWindows() ? "C:\\Apps\\" : "/opt/app/") + expected;
        if (!OnWindows()) {
            for (char& c : path)
                if (c == '\\') c = '/';
        }
        Quillet::gModuleDirectory = Narrow(OnWindows() ? "C:\\Apps\\" : "/opt/app/");
        Int64 time = 0;
        EXPECT_EQ(std::wstring_view(Quillet::Utility::PatternToFileName(pattern, &time)),
                  Wide(path))
            << pattern;
    }

  private:
    DString m_savedDirectory;
};

}  // namespace

TEST_F(ContextInFileName, MdcAndNdcValuesBecomeOneNameUnderTheWindowsRules) {
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(c.value);
        ThreadContext::Map::Set("user", c.value);
        ThreadContext::Stack::Clear();
        ThreadContext::Stack::Push(c.value);
        const std::wstring name = Wide(c.name);
        EXPECT_EQ(ExpandWindows("logs\\{MDC:user}.log"), L"C:\\Apps\\logs\\" + name + L".log");
        EXPECT_EQ(ExpandWindows("logs\\{MDC:user}\\x.log"),
                  L"C:\\Apps\\logs\\" + name + L"\\x.log");
        EXPECT_EQ(ExpandWindows("{MDC:user}.log"), L"C:\\Apps\\" + name + L".log");
        EXPECT_EQ(ExpandWindows("logs\\{NDC}\\x.log"), L"C:\\Apps\\logs\\" + name + L"\\x.log");
    }
}

TEST_F(ContextInFileName, MdcAndNdcValuesBecomeOneNameOnThisPlatform) {
    for (const ValueCase& c : kValues) {
        SCOPED_TRACE(c.value);
        ThreadContext::Map::Set("user", c.value);
        ThreadContext::Stack::Clear();
        ThreadContext::Stack::Push(c.value);
        ExpectNative("logs\\{MDC:user}.log", std::string("logs\\") + c.name + ".log");
        ExpectNative("{MDC:user}\\x.log", std::string(c.name) + "\\x.log");
        ExpectNative("{NDC}.log", std::string(c.name) + ".log");
    }
}

// Neither "." nor ".." can be what is left of a value once the path is cleaned.
TEST_F(ContextInFileName, WhatACharacterBelowBlankLeavesOfAValueCannotClimb) {
    for (const ValueCase& c : kValuesCut) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.value)));
        ThreadContext::Map::Set("user", c.value);
        ThreadContext::Stack::Clear();
        ThreadContext::Stack::Push(c.value);
        const std::wstring name = Wide(c.name);
        EXPECT_EQ(ExpandWindows("logs\\{MDC:user}"), L"C:\\Apps\\logs\\" + name);
        EXPECT_EQ(ExpandWindows("logs\\{NDC}"), L"C:\\Apps\\logs\\" + name);
        EXPECT_EQ(ExpandWindows("logs\\{MDC:user}\\x.log"), L"C:\\Apps\\logs\\" + name + L"x.log");
        ExpectNative("logs\\{MDC:user}", std::string("logs\\") + c.name);
        ExpectNative("logs\\{NDC}", std::string("logs\\") + c.name);
    }
    // A NUL ends the whole path.
    ThreadContext::Map::Set("user", std::string_view("..\0x", 4));
    EXPECT_EQ(ExpandWindows("logs\\{MDC:user}.log"), L"C:\\Apps\\logs\\__");
    ExpectNative("logs\\{MDC:user}.log", "logs\\__");
}

// A directory longer than a part holds (259 characters) is cut; with no name behind it, what
// the cut leaves of the last directory is the last name. Here the host's directory fills the
// part up to the value, which is cut after its "..".
TEST_F(ContextInFileName, AValueCutWithTheDirectoryCannotClimb) {
    const std::string folder(OnWindows() ? 255 : 256, 'a');
    const std::string host = OnWindows() ? "C:\\" + folder + "\\" : "/" + folder + "/";
    ThreadContext::Map::Set("user", "..xyzw");
    Int64 time = 0;

    Quillet::gModuleDirectory = Narrow("C:\\" + std::string(255, 'a') + "\\");
    EXPECT_EQ(std::wstring_view(Quillet::Utility::ExpandFileNamePattern(
                  "{MDC:user}\\", &time, Quillet::Paths::WindowsPathRules())),
              Wide("C:\\" + std::string(255, 'a') + "\\__"));

    Quillet::gModuleDirectory = Narrow(host);
    EXPECT_EQ(std::wstring_view(Quillet::Utility::PatternToFileName("{MDC:user}\\", &time)),
              Wide(host + "__"));
}

TEST_F(ContextInFileName, TheWidthOfTheNdcStays) {
    ThreadContext::Stack::Push("..");
    EXPECT_EQ(ExpandWindows("{NDC:-4}.log"), L"C:\\Apps\\__  .log");
    EXPECT_EQ(ExpandWindows("{NDC:4}.log"), L"C:\\Apps\\  __.log");
}

TEST_F(ContextInFileName, GlobalMapValuesAreTheHostsOwnAndStay) {
    Quillet::GlobalContext::Map::Set("root", "D:\\shared\\logs");
    EXPECT_EQ(ExpandWindows("{GlobalMap:root}\\x.log"), L"D:\\shared\\logs\\x.log");
    Quillet::GlobalContext::Map::Set("root", "..\\up");
    EXPECT_EQ(ExpandWindows("{GlobalMap:root}\\x.log"), L"C:\\Apps\\..\\up\\x.log");
}

TEST_F(ContextInFileName, LayoutsWriteTheValuesUnchanged) {
    ThreadContext::Map::Set("user", "..\\..\\outside\\x");
    ThreadContext::Stack::Push("/etc/cron.d/x");
    const Quillet::LoggingEvent event;
    char out[128];
    Quillet::PatternToString::Convert(
        "{MDC:user} {NDC}", out, sizeof out,
        [&event](const char* token, int tokenLength, char* into, int room) {
            return Quillet::Utility::OnToken_Layout(token, tokenLength, into, room, event);
        });
    EXPECT_STREQ(out, "..\\..\\outside\\x /etc/cron.d/x");
}
