// What the child of a fork inherits. The thread id is read from the system once per thread
// and kept; the child runs on a thread of its own, whose id it must report, in the os layer
// and in its diagnostic lines. And a writer of the parent that was inside the log's write at
// the fork is not there to let the child's writers through: they must get through anyway.
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "startup/module.h"
#include "startup/writer_gate.h"
#include "support/log_banners.h"
#include "support/text_files.h"
#include "support/unique_name.h"

namespace {

Quillet::ULong SystemThreadId() {
    return static_cast<Quillet::ULong>(::syscall(SYS_gettid));
}

// Runs `child` in a forked process and returns its exit status (0 for success).
template <class Child>
int StatusOfChild(Child child) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(child() ? 0 : 1);
    int status = -1;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ThreadId, IsTheSystemsIdOfEachThread) {
    EXPECT_EQ(SystemThreadId(), Quillet::os::ThreadId());
    EXPECT_EQ(SystemThreadId(), Quillet::os::ThreadId());
    Quillet::ULong other = 0;
    Quillet::ULong otherSystem = 1;
    std::thread([&] {
        other = Quillet::os::ThreadId();
        otherSystem = SystemThreadId();
    }).join();
    EXPECT_EQ(otherSystem, other);
    EXPECT_NE(Quillet::os::ThreadId(), other);
}

TEST(ThreadId, ChildOfAForkReportsItsOwnId) {
    const Quillet::ULong parent = Quillet::os::ThreadId();
    EXPECT_EQ(0, StatusOfChild([parent] {
                  const Quillet::ULong child = Quillet::os::ThreadId();
                  return child == SystemThreadId() && child != parent;
              }));
    EXPECT_EQ(parent, Quillet::os::ThreadId());
}

TEST(ThreadId, ChildsDiagnosticLineCarriesItsOwnId) {
    std::random_device random;
    const auto path =
        std::filesystem::temp_directory_path() / ("quillet-fork-" + UniqueNameSuffix() + ".log");
    Quillet::LogLog::Close();
    ASSERT_TRUE(Quillet::LogLog::Open(path.string().c_str()));
    Quillet::LogLog::Write(Quillet::WARN, "parent");
    EXPECT_EQ(0, StatusOfChild([] {
                  char id[16];
                  std::snprintf(id, sizeof id, "%05X", static_cast<unsigned>(SystemThreadId()));
                  Quillet::LogLog::Write(Quillet::WARN, "child {$}", static_cast<const char*>(id));
                  return true;
              }));
    Quillet::LogLog::Close();

    std::ifstream in(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove(path);
    const std::size_t child = content.find("- child ");
    ASSERT_NE(std::string::npos, child);
    const std::size_t lineStart = content.rfind("\r\n", child) + 2;
    const std::size_t idStart = content.find('[', lineStart) + 1;
    const std::size_t idEnd = content.find(']', idStart);
    const std::size_t messageEnd = content.find("\r\n", child);
    EXPECT_EQ(content.substr(child + 8, messageEnd - child - 8),
              content.substr(idStart, idEnd - idStart));
}

// The child shares the parent's open log, and its exit runs the unload step as the parent's
// will. Only the process that opened the log closes it with the banner.
TEST(ForkedChild, ItsExitWritesNoBannerIntoTheParentsLog) {
    const auto path =
        std::filesystem::temp_directory_path() / ("quillet-fork-" + UniqueNameSuffix() + ".log");
    Quillet::LogLog::Close();
    ASSERT_TRUE(Quillet::LogLog::Open(path.string().c_str()));
    Quillet::LogLog::Write(Quillet::WARN, "parent before");
    EXPECT_EQ(0, StatusOfChild([] {
                  Quillet::LogLog::Write(Quillet::WARN, "child");
                  Quillet::Startup::Detach();  // what the unload hook runs at the child's exit
                  return !Quillet::LogLog::IsEnable();
              }));
    Quillet::LogLog::Write(Quillet::WARN, "parent after");
    Quillet::LogLog::Close();

    const std::string content = quillet_test::ReadFile(path);
    std::filesystem::remove(path);
    const std::size_t banner = content.find(quillet_test::kClosingBanner);
    EXPECT_EQ(banner, content.size() - quillet_test::kClosingBanner.size()) << content;
    EXPECT_NE(content.find("- child\r\n"), std::string::npos) << content;
    EXPECT_NE(content.find("- parent after\r\n"), std::string::npos) << content;
}

// Waits for a child for at most `bound`; a child still running then is killed. Returns its
// exit status, -1 for one that was killed.
int StatusWithin(pid_t pid, std::chrono::seconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// Whatever another thread held at the fork, a lock or a gate, the child finds every shared
// structure usable: the process-wide map, its own context, the time caches and the log.
TEST(ForkedChild, FindsEverySharedStructureUsableWhileOtherThreadsWrite) {
    constexpr int kWriters = 6;
    constexpr int kForks = 60;
    const auto path =
        std::filesystem::temp_directory_path() / ("quillet-fork-" + UniqueNameSuffix() + ".log");
    Quillet::LogLog::Close();
    ASSERT_TRUE(Quillet::LogLog::Open(path.string().c_str()));
    Quillet::GlobalContext::Map::Set("colour", "blue");
    const char* layout = "{GlobalMap:colour} {MDC:user} {NDC} {yyyy}-{MM}-{dd} {HH}:{mm}:{ss}";
    const auto expand = [layout](std::int64_t seconds, char* out, int size) {
        Quillet::LoggingEvent event;
        event.time = seconds;
        return Quillet::PatternToString::Convert(
            layout, out, size, [&event](const char* token, int length, char* at, int room) {
                return Quillet::Utility::OnToken_Layout(token, length, at, room, event);
            });
    };

    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < kWriters; ++t) {
        writers.emplace_back([&, t] {
            const std::string key = "key-" + std::to_string(t);
            char out[256];
            for (std::int64_t i = 0; !stop.load(std::memory_order_relaxed); ++i) {
                Quillet::GlobalContext::Map::Set(key, std::string(40, static_cast<char>('a' + t)));
                Quillet::GlobalContext::Map::Remove(key);
                Quillet::ThreadContext::Map::Set("user", key);
                Quillet::ThreadContext::Stack::Push(key);
                expand(1700000000 + i, out, sizeof out);
                Quillet::ThreadContext::Stack::Pop();
                Quillet::LogLog::Write(Quillet::WARN, "writer {$} line {$}", t,
                                       static_cast<int>(i));
            }
        });
    }
    int hung = 0;
    int failed = 0;
    for (int round = 0; round < kForks; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            char out[256];
            const int length = expand(1700000000, out, sizeof out);
            Quillet::LogLog::Write(Quillet::WARN, "child {$}", round);
            ::_exit(std::string_view(out, static_cast<std::size_t>(length)).starts_with("blue ")
                        ? 0
                        : 1);
        }
        const int status = StatusWithin(pid, std::chrono::seconds(10));
        hung += status == -1 ? 1 : 0;
        failed += status > 0 || status == -2 ? 1 : 0;
    }
    stop = true;
    for (std::thread& writer : writers)
        writer.join();
    Quillet::LogLog::Close();
    Quillet::GlobalContext::Map::Clear();

    EXPECT_EQ(hung, 0) << "of " << kForks << " children";
    EXPECT_EQ(failed, 0) << "of " << kForks << " children";
    const std::string content = quillet_test::ReadFile(path);
    std::filesystem::remove(path);
    EXPECT_NE(content.find("- child 0\r\n"), std::string::npos);
    EXPECT_NE(content.find("- child " + std::to_string(kForks - 1) + "\r\n"), std::string::npos);
}

TEST(WriterGate, ChildGetsThroughAGateHeldAtTheFork) {
    Quillet::Startup::WriterGate gate;
    gate.Enter();  // as a writer of the parent would be, inside its write
    EXPECT_EQ(0, StatusOfChild([&gate] {
                  for (int line = 0; line < 3; ++line) {
                      gate.Enter();
                      gate.Leave();
                  }
                  return true;
              }));
    gate.Leave();
}

}  // namespace
