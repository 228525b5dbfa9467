#include "pattern/standard_tokens.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "format/bounded_out.h"
#include "format/integer_text.h"
#include "format/template_writer.h"
#include "pattern/tail_template.h"
#include "platform/os.h"
#include "quillet/thread_context.h"
#include "services/thread_context_state.h"
#include "services/thread_context_view.h"

namespace Quillet::Tokens {

namespace {

using detail::BoundedOut;

void PutView(BoundedOut& out, std::string_view text) noexcept {
    out.Put(text.data(), text.size());
}

}  // namespace

// Out of line, so that the engine's frame stays off the plain top's path.
QUILLET_OUT_OF_LINE void WriteStackTopWithSpec(BoundedOut& out, const TokenSpec& spec,
                                               const TokenSource& source) {
    const SpecTemplate text(spec.tail, spec.tailLength);
    if (!text.IsUsable()) return;
    // The top as a text argument that refers to the entry itself; an empty stack is the empty
    // text, not a null one (which the engine writes as "null").
    const std::string_view top = StackTopOf(source);
    const detail::FormatArg argument = detail::MakeTextArg(
        detail::ArgKind::Text, top.empty() ? "" : top.data(), detail::ClampLength(top.size()));
    detail::WriteTemplateOn(out, text.Text(), &argument, 1);
}

QUILLET_OUT_OF_LINE void WriteProcessId(BoundedOut& out, const TokenSpec&, const TokenSource&) {
    detail::WriteDecimal(out, static_cast<std::uint32_t>(os::ProcessId()), false, {0, false});
}

// Written while the map's reader lock is held, from where the value lies: no copy.
QUILLET_OUT_OF_LINE void WriteGlobalValue(BoundedOut& out, const TokenSpec& spec,
                                          const TokenSource& source) {
    if (!spec.HasKey()) return;
    if (source.sample != nullptr) return PutView(out, source.sample->globalValue);
    GlobalContextView::WithValue(
        spec.keyHash,
        [](std::string_view value, void* data) {
            PutView(*static_cast<BoundedOut*>(data), value);
            return 0;
        },
        &out);
}

QUILLET_OUT_OF_LINE void WriteTab(BoundedOut& out, const TokenSpec&, const TokenSource&) {
    out.PutChar('\t');
}

}  // namespace Quillet::Tokens
