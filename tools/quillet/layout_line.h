#pragma once

#include <string>

#include <quillet/pattern.h>

namespace quillet_tool {

// The layout expanded over `event`, in a buffer as large as it needs; `cut` says when even
// the largest buffer was too small.
std::string ExpandLayout(const std::string& pattern, const Quillet::LoggingEvent& event, bool& cut);

}  // namespace quillet_tool
