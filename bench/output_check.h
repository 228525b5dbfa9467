#pragma once

#include <string>
#include <string_view>

// Before anything is timed, every case shows the text it produces beside its peers' texts, so
// a reader sees that the cases compared do the same work. A mismatch stops the run.
namespace quillet_bench {

struct OutputCheck {
    const char* name;
    bool (*run)(std::string& report);
};

// Registers a check at static initialisation; returns true so that it can initialise a flag.
bool AddOutputCheck(OutputCheck check);

// Runs every check, prints the outputs and returns false when any mismatched.
bool RunOutputChecks();

// Appends "[text]" to the report.
void AddText(std::string& report, std::string_view text);

// Whether the texts agree; the report shows the text, or both when they differ.
bool SameText(std::string_view expected, std::string_view actual, std::string& report);

}  // namespace quillet_bench
