#include "startup/error_code_text.h"

#include "platform/os.h"
#include "quillet/buffer_formatter.h"

namespace Quillet::Startup {

int WriteErrorCodeText(ULong code, char* out, int size) noexcept {
    if (out == nullptr || size <= 0) return 0;
    BufferFormatter formatter{out, out, size};
    const int prefixLength = formatter.Format("<Error Code : {$} (0x{$:x})> = ", code, code);
    return prefixLength + os::ErrorText(code, out + prefixLength, size - prefixLength);
}

}  // namespace Quillet::Startup
