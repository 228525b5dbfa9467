#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillet_tool {

// The long options ("--level") a command's help text names, in their first order, once each.
std::vector<std::string> OptionsOf(std::string_view help);

// The manual page (roff) and the bash completion script of the tool, written from its command
// table, so that they say what the tool itself says.
std::string ManPage();
std::string BashCompletion();

}  // namespace quillet_tool
