#include "context_options.h"

#include <quillet/thread_context.h>

namespace quillet_tool {

bool ContextOptions::Take(const Option& option) {
    if (option.name == kMdcOption) {
        m_mdc.push_back(ParseKeyValue(option.value, option.name));
    } else if (option.name == kNdcOption) {
        m_ndc.push_back(option.value);
    } else if (option.name == kGlobalOption) {
        m_global.push_back(ParseKeyValue(option.value, option.name));
    } else {
        return false;
    }
    return true;
}

void ContextOptions::Fill() const {
    for (const KeyValue& entry : m_mdc)
        Quillet::ThreadContext::Map::Set(entry.first, entry.second);
    for (std::string_view entry : m_ndc)
        Quillet::ThreadContext::Stack::Push(entry);
    for (const KeyValue& entry : m_global)
        Quillet::GlobalContext::Map::Set(entry.first, entry.second);
}

}  // namespace quillet_tool
