// The diagnostic log on Windows: the deny-write share mode of the open file, a link, a hard
// link, a pipe or a device in its place, and the system's texts of error codes.

#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <share.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "quillet/log_log.h"
#include "support/log_banners.h"

using Quillet::LogLog;

namespace {

std::string TempFile(const char* name) {
    char directory[MAX_PATH + 1];
    EXPECT_GT(Quillet::os::TempDirectory(directory, sizeof directory), 0);
    return std::string(directory) + name + "." + std::to_string(GetCurrentProcessId()) + ".log";
}

std::string FileBytes(const std::string& path) {
    std::string bytes;
    if (std::FILE* file = _fsopen(path.c_str(), "rb", _SH_DENYNO)) {
        char chunk[512];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
            bytes.append(chunk, n);
        std::fclose(file);
    }
    return bytes;
}

std::string SystemText(DWORD code) {
    char text[2048] = {};
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    DWORD n = FormatMessageA(flags, nullptr, code, 0x0400, text, sizeof text, nullptr);
    std::string result(text, n);
    while (!result.empty() && std::isspace(static_cast<unsigned char>(result.back())))
        result.pop_back();
    return result;
}

std::string Text(const Brontal::Utility::String::DString& text) {
    return std::string(std::string_view(text));
}

class LogLogShareMode : public testing::Test {
  protected:
    void TearDown() override {
        LogLog::Close();
        std::remove(path.c_str());
    }
    std::string path = TempFile("quillet_share");
};

}  // namespace

TEST_F(LogLogShareMode, WritersAreRefusedAndReadersServedWhileOpen) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    LogLog::Write(0, "{$}", "first line");

    EXPECT_EQ(_fsopen(path.c_str(), "ab", _SH_DENYNO), nullptr);
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);

    // A second open of the log refuses too, and leaves the open file's lines alone.
    EXPECT_EQ(Quillet::os::OpenDenyWrite(path.c_str()), nullptr);

    std::FILE* reader = _fsopen(path.c_str(), "rb", _SH_DENYNO);
    ASSERT_NE(reader, nullptr);
    std::fclose(reader);
    EXPECT_NE(FileBytes(path).find("first line\r\n"), std::string::npos);

    LogLog::Close();
    std::FILE* writerAfterClose = _fsopen(path.c_str(), "ab", _SH_DENYNO);
    EXPECT_NE(writerAfterClose, nullptr);
    if (writerAfterClose != nullptr) std::fclose(writerAfterClose);
}

// A reparse point (a symbolic link here) planted in the log's place is refused, not followed:
// the link's target keeps its bytes.
TEST_F(LogLogShareMode, ALinkInTheLogsPlaceIsRefused) {
    const std::string target = TempFile("quillet_target");
    if (std::FILE* file = std::fopen(target.c_str(), "wb")) {
        std::fputs("keep me", file);
        std::fclose(file);
    }
    if (!CreateSymbolicLinkA(path.c_str(), target.c_str(), 0)) {
        std::remove(target.c_str());
        GTEST_SKIP() << "no symbolic link can be made here (error " << GetLastError() << ")";
    }
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        DeleteFileA(path.c_str());
        std::remove(target.c_str());
        GTEST_SKIP() << "the link is not shown as a reparse point here";
    }
    EXPECT_FALSE(LogLog::Open(path.c_str()));
    LogLog::Close();
    const std::string kept = FileBytes(target);
    DeleteFileA(path.c_str());
    std::remove(target.c_str());
    EXPECT_EQ(kept, "keep me");
}

// Only a file on a disk with no other name is taken for the log: a hard link planted at the
// name would have its other name's bytes truncated, a pipe would stop the host once full, and
// a device is no log. Each is refused and left as it was.
TEST_F(LogLogShareMode, OnlyADiskFileWithOneNameIsTheLog) {
    const std::string precious = TempFile("quillet_precious");
    if (std::FILE* file = std::fopen(precious.c_str(), "wb")) {
        std::fputs("keep me", file);
        std::fclose(file);
    }
    ASSERT_TRUE(CreateHardLinkA(path.c_str(), precious.c_str(), nullptr)) << GetLastError();
    EXPECT_FALSE(LogLog::Open(path.c_str()));
    EXPECT_FALSE(LogLog::IsEnable());
    LogLog::Close();
    EXPECT_EQ(FileBytes(precious), "keep me");
    DeleteFileA(path.c_str());
    std::remove(precious.c_str());

    const std::string pipeName =
        "\\\\.\\pipe\\quillet-log-" + std::to_string(GetCurrentProcessId());
    HANDLE pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096,
                                   4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
    for (const std::string& other : {pipeName, std::string("NUL")}) {
        EXPECT_FALSE(LogLog::Open(other.c_str())) << other;
        EXPECT_FALSE(LogLog::IsEnable()) << other;
        LogLog::Close();
    }
    CloseHandle(pipe);
}

namespace {

// A line long enough that its writer spends most of its time inside WriteFile, holding the
// writers' lock; written without allocating, so that the writer holds no lock of the heap.
char gLongText[3000];

DWORD WINAPI WriteForEver(void*) {
    for (;;)
        LogLog::Write(70000, "{$}", static_cast<const char*>(gLongText));
}

DWORD WINAPI WriteOneLine(void*) {
    LogLog::Write(70000, "a line after the ended writer");
    return 0;
}

DWORD WINAPI AskForTheTimeZoneForEver(void*) {
    for (TIME_ZONE_INFORMATION zone;;)
        GetTimeZoneInformation(&zone);
}

// Runs `body` on a thread of its own for 50 ms, then ends that thread wherever it is.
bool EndedAfterAWhile(LPTHREAD_START_ROUTINE body) {
    HANDLE thread = CreateThread(nullptr, 0, body, nullptr, 0, nullptr);
    if (thread == nullptr) return false;
    Sleep(50);
    TerminateThread(thread, 1);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    return true;
}

// Whether a line from another thread is written within 5 s.
bool ALineFollows() {
    HANDLE after = CreateThread(nullptr, 0, WriteOneLine, nullptr, 0, nullptr);
    const DWORD waited = after != nullptr ? WaitForSingleObject(after, 5000) : WAIT_FAILED;
    if (after != nullptr) CloseHandle(after);
    return waited == WAIT_OBJECT_0;
}

}  // namespace

// A writer that the system ends while it holds the writers' lock (TerminateThread) stops no
// other writer; closing still ends the file with the banner and lets go of it. The writer is
// ended wherever its line happens to be, its clock's reading included: one that took a lock
// of the system's there (the runtime's clock asked for the time zone) held up every later line.
TEST_F(LogLogShareMode, AWriterEndedInsideItsWriteStopsNoOther) {
    std::memset(gLongText, 'x', sizeof gLongText - 1);
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    ASSERT_TRUE(EndedAfterAWhile(WriteForEver));
    ASSERT_TRUE(ALineFollows()) << "the next writer never got through";
    LogLog::Close();

    const std::string content = FileBytes(path);
    EXPECT_NE(content.find(" - a line after the ended writer\r\n"), std::string::npos);
    ASSERT_GE(content.size(), quillet_test::kClosingBanner.size());
    EXPECT_EQ(content.substr(content.size() - quillet_test::kClosingBanner.size()),
              quillet_test::kClosingBanner);
    std::FILE* writerAfterClose = _fsopen(path.c_str(), "ab", _SH_DENYNO);
    EXPECT_NE(writerAfterClose, nullptr) << "the log's handle was left open";
    if (writerAfterClose != nullptr) std::fclose(writerAfterClose);
}

// A thread that the system ends inside its question for the time zone may leave a lock of the
// system's held (under Wine it does, most times): a line asks nothing that waits for it. The
// runtime asks for the zone once, at its first local time, which the first line (in a host,
// the attach's opening lines) has done before.
TEST_F(LogLogShareMode, ALineWaitsForNoThreadEndedInsideTheTimeZoneQuery) {
    ASSERT_TRUE(LogLog::Open(path.c_str()));
    LogLog::Write(70000, "a line before");
    ASSERT_TRUE(EndedAfterAWhile(AskForTheTimeZoneForEver));
    ASSERT_TRUE(ALineFollows()) << "the line waited for the ended thread";
    LogLog::Close();
    EXPECT_NE(FileBytes(path).find(" - a line after the ended writer\r\n"), std::string::npos);
}

TEST(LogLogErrorCodeWin32, SystemTextFollowsThePrefixWithoutItsLineEnd) {
    const std::string accessDenied = SystemText(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(accessDenied.empty());
    const std::string text = Text(LogLog::ErrorCodeToString(5));
    EXPECT_EQ(text, "<Error Code : 5 (0x5)> = " + accessDenied);
    EXPECT_NE(text.back(), '\n');

    SetLastError(ERROR_ACCESS_DENIED);
    EXPECT_EQ(Text(LogLog::ErrorCodeToString(0)), text);
}

TEST(LogLogErrorCodeWin32, CodeWithoutSystemTextEndsAfterThePrefix) {
    // Customer-defined codes (bit 29) have no system text.
    EXPECT_EQ(Text(LogLog::ErrorCodeToString(0x20000001)),
              "<Error Code : 536870913 (0x20000001)> =");
    EXPECT_EQ(Text(LogLog::ErrorCodeToString(0xE0000001)),
              "<Error Code : 3758096385 (0xe0000001)> =");
}
