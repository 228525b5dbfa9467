#include "layout_line.h"

#include "output.h"

namespace quillet_tool {

std::string ExpandLayout(const std::string& pattern, const Quillet::LoggingEvent& event,
                         bool& cut) {
    const Quillet::LoggingEvent* bound = &event;
    return ExpandInGrowingBuffer(
        [&pattern, bound](char* out, int size) {
            return Quillet::PatternToString::Convert(
                pattern.c_str(), out, size,
                [bound](const char* token, int length, char* at, int room) {
                    return Quillet::Utility::OnToken_Layout(token, length, at, room, *bound);
                });
        },
        cut);
}

}  // namespace quillet_tool
