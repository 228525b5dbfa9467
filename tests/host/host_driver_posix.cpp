// Whole-process tests that only POSIX can set up: a special file in the configuration's place or
// in the log's. The host runs with a time bound, so that one that hangs at load fails instead of
// stopping the suite.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "host/host_fixture.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace {

using quillet_host_test::HostRun;
using quillet_host_test::HostTest;
namespace fs = std::filesystem;

constexpr auto kTimeBound = std::chrono::seconds(20);

class BoundedHostTest : public HostTest {
  protected:
    // Runs the host in "work", with one argument when `mode` is not empty, after `beforeStart`
    // has run in the host's process with its id; a host still running after the bound is
    // killed, and its status reads as -1.
    HostRun RunWithin(const fs::path& host, const std::string& baseName, const char* mode = "",
                      const std::function<void(pid_t)>& beforeStart = {}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (beforeStart) beforeStart(::getpid());
            const char* argument = *mode != '\0' ? mode : nullptr;
            if (::chdir(work.c_str()) == 0)
                ::execl(host.c_str(), host.c_str(), argument, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + kTimeBound;
        while (::waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return Collect(-1, baseName);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return Collect(WIFEXITED(status) ? WEXITSTATUS(status) : -2, baseName);
    }
};

// Each of these would block or read without end inside the loader's start-up hook; none is a
// regular file of at most 1 MiB, so none is read and the log stays off.
TEST_F(BoundedHostTest, ASpecialOrHugeConfigurationIsNotRead) {
    const fs::path host = Install("Host");
    const fs::path ini = app / "Quillet.ini";
    const auto fifo = [&] { ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0); };
    const auto zero = [&] { fs::create_symlink("/dev/zero", ini); };
    const auto random = [&] { fs::create_symlink("/dev/urandom", ini); };
    const auto sparse = [&] {
        quillet_test::WriteFile(ini, quillet_host_test::kOn);
        fs::resize_file(ini, std::uintmax_t{8} << 30);  // a hole after the switch
    };
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"FIFO", fifo}, {"/dev/zero", zero}, {"/dev/urandom", random}, {"8 GiB sparse", sparse}};
    for (const auto& [label, make] : cases) {
        fs::remove(ini);
        make();
        const HostRun run = RunWithin(host, "Host");
        EXPECT_EQ(run.status, 0) << label;
        EXPECT_EQ(run.report, "IsLogOn=0\nIsEnable=0\n") << label;
        EXPECT_TRUE(run.logs.empty()) << label;
        fs::remove(work / "host-report.txt");
    }
    fs::remove(ini);
}

// Planted at the log's name before the host starts: a FIFO would stop the host once a pipe's
// worth of lines is written, a hard link would have the bytes of its other name truncated.
// Neither is taken for the log, which stays off, and the host runs on.
TEST_F(BoundedHostTest, AFifoOrAHardLinkAtTheLogsNameIsLeftAlone) {
    const fs::path host = Install("Host");
    quillet_test::WriteFile(app / "Quillet.ini", quillet_host_test::kOn);
    const fs::path precious = app / "precious.txt";
    const auto logOf = [this](pid_t pid) {
        return app / ("Quillet.Host.PID-" + std::to_string(pid) + ".log");
    };
    const auto fifo = [&](pid_t pid) { ::mkfifo(logOf(pid).c_str(), 0600); };
    const auto hardLink = [&](pid_t pid) { fs::create_hard_link(precious, logOf(pid)); };
    const std::pair<const char*, std::function<void(pid_t)>> cases[] = {{"FIFO", fifo},
                                                                        {"hard link", hardLink}};
    for (const auto& [label, plant] : cases) {
        quillet_test::WriteFile(precious, "keep me");
        const HostRun run = RunWithin(host, "Host", "many-lines", plant);
        EXPECT_EQ(run.status, 0) << label;
        EXPECT_EQ(run.report, "IsLogOn=1\nIsEnable=0\n") << label;
        EXPECT_TRUE(quillet_test::ReadFile(precious) == "keep me") << label;
        for (const fs::path& log : run.logs)
            fs::remove(log);
        fs::remove(work / "host-report.txt");
    }
}

}  // namespace
