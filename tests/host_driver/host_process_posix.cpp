/*
 * Loads the library through dlopen and runs the host through fork and execv. A library that failed
 * to open keeps a null handle, which lookup and closing both tolerate. RunHost polls its child,
 * since waitpid has no time limit of its own.
 */
#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host_driver/driver.h"
#include "host_driver/host_process.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace quillet_host_driver {

Library::Library(const std::string& path)
    : m_handle(::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (m_handle == nullptr) std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
}

void* Library::Symbol(const char* name) const {
    return m_handle == nullptr ? nullptr : ::dlsym(m_handle, name);
}

void Library::Close() {
    if (m_handle != nullptr) ::dlclose(m_handle);
    // The destructor calls Close again; the null keeps it from closing the handle twice.
    m_handle = nullptr;
}

std::filesystem::path OwnPath() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

int RunHost(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& directory, int timeoutSeconds, int& processId) {
    // Built before the fork, so that the child need not allocate; the pointers borrow the caller's
    // strings.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // When chdir or execv fails, the child ends with status 127.
        if (::chdir(directory.c_str()) == 0) ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    processId = pid;
    if (pid < 0) return -1;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A host ended by SIGABRT (6) gives 128 + 6 = 134.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace quillet_host_driver
