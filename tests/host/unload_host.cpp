// A host that loads the library with dlopen, has threads write their context, and unloads it
// while they live, 20 times over; then once more through a plug-in built from the public
// headers. With every such thread ended and the last handle closed, neither the library nor
// the plug-in may be left in the process's mappings, and a fork must find none of the
// library's fork handlers left behind.
//
//     unload_host LIBRARY PLUGIN
//
// Exits with 0 when every round ran, nothing is left mapped and the fork went well.
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/unload_rounds.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

namespace {

class DlopenedLibrary {
  public:
    explicit DlopenedLibrary(const char* path) : m_handle(::dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
        if (m_handle == nullptr) std::fprintf(stderr, "dlopen: %s\n", ::dlerror());
    }
    ~DlopenedLibrary() { Close(); }
    DlopenedLibrary(const DlopenedLibrary&) = delete;
    DlopenedLibrary& operator=(const DlopenedLibrary&) = delete;

    void* Symbol(const char* name) const {
        return m_handle == nullptr ? nullptr : ::dlsym(m_handle, name);
    }
    void Close() {
        if (m_handle != nullptr) ::dlclose(m_handle);
        m_handle = nullptr;
    }

  private:
    void* m_handle;
};

// The lines of /proc/self/maps that map the library's file.
int MappingsOf(const std::string& fileName) {
    std::ifstream maps("/proc/self/maps");
    int found = 0;
    for (std::string line; std::getline(maps, line);) {
        if (line.find(fileName) != std::string::npos) {
            std::fprintf(stderr, "still mapped: %s\n", line.c_str());
            ++found;
        }
    }
    return found;
}

// The file name without its version suffixes: the loader maps the file the links lead to.
std::string UnversionedName(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t suffix = name.find(".so");
    return suffix == std::string::npos ? name : name.substr(0, suffix + 3);
}

// A worker uses the C++ interface through the plug-in, the host closes the plug-in (and with
// it the last handle on the library), then the worker returns.
bool RunPluginRound(const char* path) {
    DlopenedLibrary plugin(path);
    const auto use = reinterpret_cast<int (*)()>(plugin.Symbol("UsePublicInterface"));
    if (use == nullptr) return false;
    quillet_host_test::RoundGate gate;
    int used = -1;
    std::thread worker([&] {
        used = use();
        gate.ReportWritten();
        gate.AwaitUnloaded();
    });
    gate.AwaitWritten(1);
    plugin.Close();
    gate.ReportUnloaded();
    worker.join();
    if (used <= 0) std::fprintf(stderr, "the plug-in's use of the library failed\n");
    return used > 0;
}

// A fork runs the handlers that pthread_atfork registered, in the parent and in the child.
bool ForkEndsCleanly() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    if (!quillet_host_test::RunUnloadRounds<DlopenedLibrary>(argv[1])) return 1;
    if (!RunPluginRound(argv[2])) return 1;
    if (MappingsOf(UnversionedName(argv[1])) + MappingsOf(UnversionedName(argv[2])) != 0) return 1;
    return ForkEndsCleanly() ? 0 : 1;
}
