#include "pattern/date_part_tokens.h"

#include "format/integer_text.h"
#include "pattern/expansion_state.h"

namespace Quillet::Tokens {

// The thread's last conversion serves again for the same second, so a layout's date parts
// and the events of one second convert once. The expansion is the cache's epoch: the zone
// setting is compared once per expansion, and at every call outside one.
QUILLET_OUT_OF_LINE void WriteDatePart(detail::BoundedOut& out, Times::DatePart part, int width,
                                       const Int64* time) {
    WriteDatePartAt(out, part, width, time);
}

}  // namespace Quillet::Tokens
