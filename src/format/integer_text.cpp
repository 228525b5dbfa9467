/*
 * Bounded decimal and hex conversion into a caller's buffer; a size below 1 returns 0 and writes
 * nothing, not even a NUL.
 */
#include "format/integer_text.h"

namespace Quillet::detail {

int WriteAnyDecimalWithin(int value, int width, bool zeroFill, char* buffer, int size) noexcept {
    if (size <= 0) return 0;
    BoundedOut out = BoundedOut::Over(buffer, size);
    // The cast keeps the bits: -5 passes as 4294967291, is read back as negative and printed from
    // magnitude 5.
    WriteDecimal(out, static_cast<std::uint32_t>(value), true, {width, zeroFill});
    return out.Finish();
}

int WriteAnyHexWithin(std::uint32_t value, int width, char* buffer, int size) noexcept {
    if (size <= 0) return 0;
    BoundedOut out = BoundedOut::Over(buffer, size);
    WriteHex(out, value, true, {width, true});
    return out.Finish();
}

}  // namespace Quillet::detail
