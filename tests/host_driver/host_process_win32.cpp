/*
 * Loads a library by path and runs a child process to its end within a time limit, through the
 * Win32 API. A Library's handle is null after a failed load or a Close, and both lookup and unload
 * test it first. RunHost blocks until the child has ended and gives back its exit code, or -1.
 */
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "host_driver/driver.h"
#include "host_driver/host_process.h"

#include <cstdio>

namespace quillet_host_driver {

Library::Library(const std::string& path) : m_handle(LoadLibraryA(path.c_str())) {
    if (m_handle == nullptr) std::fprintf(stderr, "LoadLibrary: %lu\n", GetLastError());
}

void* Library::Symbol(const char* name) const {
    return m_handle == nullptr
               ? nullptr
               : reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(m_handle), name));
}

void Library::Close() {
    if (m_handle != nullptr) FreeLibrary(static_cast<HMODULE>(m_handle));
    // A second Close then does nothing, and Symbol returns null.
    m_handle = nullptr;
}

std::filesystem::path OwnPath() {
    char path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    return std::filesystem::path(std::string(path, length));
}

int RunHost(const std::filesystem::path& program, const std::vector<std::string>& arguments,
            const std::filesystem::path& directory, int timeoutSeconds, int& processId) {
    // With no application name passed, CreateProcessA takes the program from the first token, so a
    // path with spaces needs the quotes: "C:\a b\h.exe" "x".
    std::string command = "\"" + program.string() + "\"";
    for (const std::string& argument : arguments)
        command += " \"" + argument + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const std::string where = directory.string();
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, where.c_str(),
                        &startup, &process))
        return -1;
    // Left untouched when the process could not be started.
    processId = static_cast<int>(process.dwProcessId);
    int status = -1;
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutSeconds) * 1000) ==
        WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        status = static_cast<int>(code);
    } else {
        TerminateProcess(process.hProcess, 1);
        // TerminateProcess only starts the ending; this wait returns once the child is gone, and
        // status stays -1.
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

}  // namespace quillet_host_driver
