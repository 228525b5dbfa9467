#include "output_check.h"

#include <cstdio>
#include <vector>

namespace quillet_bench {

namespace {
std::vector<OutputCheck>& Checks() {
    static std::vector<OutputCheck> checks;
    return checks;
}
}  // namespace

bool AddOutputCheck(OutputCheck check) {
    Checks().push_back(check);
    return true;
}

bool RunOutputChecks() {
    bool allSame = true;
    for (const OutputCheck& check : Checks()) {
        std::string report;
        const bool same = check.run(report);
        std::printf("%-22s %s %s\n", check.name,
                    same ? "same output:" : "DIFFERENT:", report.c_str());
        allSame = allSame && same;
    }
    return allSame;
}

void AddText(std::string& report, std::string_view text) {
    report.append("[").append(text).append("]");
}

bool SameText(std::string_view expected, std::string_view actual, std::string& report) {
    AddText(report, actual);
    if (expected == actual) return true;
    report.append(" expected ");
    AddText(report, expected);
    return false;
}

}  // namespace quillet_bench
