#pragma once

#include <string_view>
#include <vector>

#include "output.h"

namespace quillet_tool {

using Arguments = std::vector<std::string_view>;

struct Command {
    const char* name;
    const char* summary;
    const char* help;  // the full help text, usage line first
    void (*run)(const Arguments& arguments, Output& output);
};

// Every subcommand, in the order the tool's help lists them.
const std::vector<Command>& Commands();

void RunLayout(const Arguments& arguments, Output& output);
void RunFileName(const Arguments& arguments, Output& output);
void RunLevel(const Arguments& arguments, Output& output);
void RunUser(const Arguments& arguments, Output& output);
void RunTime(const Arguments& arguments, Output& output);
void RunError(const Arguments& arguments, Output& output);
void RunFormat(const Arguments& arguments, Output& output);
void RunDemo(const Arguments& arguments, Output& output);
void RunCheck(const Arguments& arguments, Output& output);

extern const char* const kLayoutHelp;
extern const char* const kFileNameHelp;
extern const char* const kLevelHelp;
extern const char* const kUserHelp;
extern const char* const kTimeHelp;
extern const char* const kErrorHelp;
extern const char* const kFormatHelp;
extern const char* const kDemoHelp;
extern const char* const kCheckHelp;

}  // namespace quillet_tool
