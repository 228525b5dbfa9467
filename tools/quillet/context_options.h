#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "arguments.h"

namespace quillet_tool {

// The context options that layout and filename share: --mdc KEY=VALUE, --ndc TEXT and
// --global KEY=VALUE, each of which may be repeated.
inline constexpr std::string_view kMdcOption = "--mdc";
inline constexpr std::string_view kNdcOption = "--ndc";
inline constexpr std::string_view kGlobalOption = "--global";

// Their lines of a command's help text, a literal so that each help text can take it in.
#define QUILLET_TOOL_CONTEXT_OPTIONS_HELP                                                    \
    "  --mdc KEY=VALUE     a value of the thread's context map; may be repeated\n"           \
    "  --ndc TEXT          an entry pushed on the thread's context stack; may be repeated\n" \
    "  --global KEY=VALUE  a value of the process-wide context map; may be repeated\n"

class ContextOptions {
  public:
    // Takes the option when it is one of the three; false for any other.
    bool Take(const Option& option);
    // Puts the values into the thread's map and stack and into the process-wide map.
    void Fill() const;

  private:
    using KeyValue = std::pair<std::string_view, std::string_view>;
    std::vector<KeyValue> m_mdc;
    std::vector<std::string_view> m_ndc;
    std::vector<KeyValue> m_global;
};

}  // namespace quillet_tool
