// A host process of the whole-process tests: it loads the library as any application does,
// writes one line into the diagnostic log, and reports what start-up decided into
// "host-report.txt" in its current directory.
//
//     host [exit-while-writing | return-while-writing | many-lines]
//
// With "exit-while-writing" it starts threads that write lines without end and calls exit
// while they do; with "return-while-writing" it returns from main instead. With "many-lines"
// it writes more lines than a pipe holds before it reports.
#include <quillet/file_name.h>
#include <quillet/levels.h>
#include <quillet/log_log.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Starts threads that write lines without end, and returns once they wrote some.
void StartWritersForEver() {
    constexpr int kWriters = 4;
    static std::atomic<int> written{0};
    for (int t = 0; t < kWriters; ++t) {
        std::thread([t] {
            for (;;) {
                Quillet::LogLog::Write(Quillet::WARN, "writer {$} writes", t);
                written.fetch_add(1, std::memory_order_relaxed);
            }
        }).detach();
    }
    while (written.load(std::memory_order_relaxed) < 1000)
        std::this_thread::yield();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "exit-while-writing" || mode == "return-while-writing") {
        StartWritersForEver();
        if (mode == "exit-while-writing") std::exit(0);
        return 0;
    }
    const int lines = mode == "many-lines" ? 5000 : 1;
    for (int line = 1; line <= lines; ++line)
        Quillet::LogLog::Write(Quillet::ERROR, "host line {$}", line);
    std::ofstream report("host-report.txt", std::ios::binary);
    report << "IsLogOn=" << Quillet::Utility::IsLogOn()
           << "\nIsEnable=" << Quillet::LogLog::IsEnable() << "\n";
    // What a file-name pattern makes of the executable's name, for the driver to compare with
    // the log file's name (ASCII names only, so a plain narrowing will do).
    // The view must not outlive the string it looks at.
    const Brontal::Utility::String::WString expanded =
        Quillet::Utility::PatternToFileName("{ProcessName}");
    const std::wstring_view path = expanded;
    std::ofstream name("host-process-name.txt", std::ios::binary);
    for (wchar_t c : path.substr(path.find_last_of(L"/\\") + 1))
        name << static_cast<char>(c);
    return report && name ? 0 : 1;
}
