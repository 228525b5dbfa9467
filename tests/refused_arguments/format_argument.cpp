// One format argument of the type QUILLET_ARGUMENT_TYPE; tests/refused_arguments compiles it
// once for each type.
#include <quillet/buffer_formatter.h>

int FormatOneArgument(char* buffer, int size) {
    Quillet::BufferFormatter formatter{buffer, buffer, size};
    return formatter.Format("{$}", static_cast<QUILLET_ARGUMENT_TYPE>(1));
}
