#pragma once

#include "format/bounded_out.h"
#include "quillet/buffer_formatter.h"

namespace Quillet::detail {

// The engine's walk of a format template on the library's one output: what FormatList writes,
// cut where the room ends, without the NUL, which the output's owner writes.
void WriteTemplateOn(BoundedOut& out, const char* formatTemplate, const FormatArg* args,
                     int count) noexcept;

template <class... Args>
void FormatOn(BoundedOut& out, const char* formatTemplate, const Args&... args) noexcept {
    const FormatArgList<Args...> list(args...);
    WriteTemplateOn(out, formatTemplate, list.items, list.kCount);
}

}  // namespace Quillet::detail
