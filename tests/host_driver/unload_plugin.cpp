// A consumer of the library built from its public headers as a plug-in is, with the compiler's
// default flags: whatever its use of the C++ interface instantiates must not keep it loaded
// once it is closed, nor the library with it.
#include <quillet/config.h>
#include <quillet/levels.h>
#include <quillet/log_log.h>
#include <quillet/pattern.h>
#include <quillet/string.h>
#include <quillet/thread_context.h>

#include <string>

// The characters written, or -1 when a result is not what the interface promises.
extern "C" int UsePublicInterface() {
    const Brontal::Utility::BSTTree configuration =
        Brontal::Utility::BSTINI::LoadText("[Plugin]\nPrefix=plug-in\n");
    const std::string prefix = configuration.Into("Plugin").TryGet("Prefix", "");
    Quillet::ThreadContext::Map::Set("user", prefix + " user, long enough to be allocated");
    Quillet::ThreadContext::Stack::Push(prefix + " entry, long enough to be allocated");
    Quillet::LogLog::Write(Quillet::INFO, "{$} writes {$}", prefix, 1);
    const auto letter = [](const char*, int, char* to, int room) {
        if (room < 2) return 0;
        to[0] = 'p';
        return 1;
    };
    char direct[16];
    char wrapped[16];
    const int written =
        Quillet::PatternToString::Convert("[{which}]", direct, sizeof direct, letter) +
        Quillet::PatternToString::Convert("[{which}]", wrapped, sizeof wrapped,
                                          Quillet::TokenHandler(letter));
    const Brontal::Utility::String::DString count =
        Brontal::Utility::String::DString::From(written);
    const bool sound =
        prefix == "plug-in" && std::string(direct) == "[p]" && std::string(wrapped) == "[p]";
    return sound ? count.GetLength() : -1;
}
