// A host process of the whole-process tests: it loads the library as any application does,
// writes one line into the diagnostic log, and reports what start-up decided into
// "host-report.txt" in its current directory.
#include <quillet/levels.h>
#include <quillet/log_log.h>

#include <fstream>

int main() {
    Quillet::LogLog::Write(Quillet::ERROR, "host line {$}", 1);
    std::ofstream report("host-report.txt", std::ios::binary);
    report << "IsLogOn=" << Quillet::Utility::IsLogOn()
           << "\nIsEnable=" << Quillet::LogLog::IsEnable() << "\n";
    return report ? 0 : 1;
}
