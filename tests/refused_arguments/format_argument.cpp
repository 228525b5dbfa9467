// One format argument, QUILLET_ARGUMENT_VALUE or else a value of the type
// QUILLET_ARGUMENT_TYPE, passed to BufferFormatter::Format, or to LogLog::Write when
// QUILLET_THROUGH_LOG_LOG is defined; tests/refused_arguments compiles it once for each case.
#include <filesystem>
#include <string>

#include <quillet/buffer_formatter.h>
#include <quillet/log_log.h>

// A class whose text is a temporary: the engine would read it after it is freed.
struct ConvertsToString {
    operator std::string() const { return "a text that lives only for the conversion"; }
};

#ifndef QUILLET_ARGUMENT_VALUE
#define QUILLET_ARGUMENT_VALUE static_cast<QUILLET_ARGUMENT_TYPE>(1)
#endif

int FormatOneArgument(char* buffer, int size) {
#ifdef QUILLET_THROUGH_LOG_LOG
    Quillet::LogLog::Write(70000, "{$}", QUILLET_ARGUMENT_VALUE);
    return size > 0 && buffer != nullptr ? 0 : 1;
#else
    Quillet::BufferFormatter formatter{buffer, buffer, size};
    return formatter.Format("{$}", QUILLET_ARGUMENT_VALUE);
#endif
}
