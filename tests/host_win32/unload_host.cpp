// A host that loads the DLL with LoadLibrary, has threads write their context, and frees it
// while they live, 20 times over; then the DLL must be gone from the process.
//
//     unload_host DLL
//
// Exits with 0 when every round ran and the DLL is no longer loaded.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "host/unload_rounds.h"

#include <cstdio>
#include <string>

namespace {

class LoadedLibrary {
  public:
    explicit LoadedLibrary(const char* path) : m_module(LoadLibraryA(path)) {
        if (m_module == nullptr) std::fprintf(stderr, "LoadLibrary: %lu\n", GetLastError());
    }
    ~LoadedLibrary() { Close(); }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    void* Symbol(const char* name) const {
        return m_module == nullptr ? nullptr
                                   : reinterpret_cast<void*>(GetProcAddress(m_module, name));
    }
    void Close() {
        if (m_module != nullptr) FreeLibrary(m_module);
        m_module = nullptr;
    }

  private:
    HMODULE m_module;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (!quillet_host_test::RunUnloadRounds<LoadedLibrary>(argv[1])) return 1;
    const std::string path = argv[1];
    const std::string fileName = path.substr(path.find_last_of("/\\") + 1);
    if (GetModuleHandleA(fileName.c_str()) != nullptr) {
        std::fprintf(stderr, "%s is still loaded\n", fileName.c_str());
        return 1;
    }
    return 0;
}
