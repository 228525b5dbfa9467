// A host process of the whole-process tests: it loads the library as any application does,
// writes one line into the diagnostic log, and reports what start-up decided into
// "host-report.txt" in its current directory.
#include <quillet/file_name.h>
#include <quillet/levels.h>
#include <quillet/log_log.h>

#include <fstream>
#include <string>
#include <string_view>

int main() {
    Quillet::LogLog::Write(Quillet::ERROR, "host line {$}", 1);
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
