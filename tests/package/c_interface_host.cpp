// A C++ host that uses only the C interface and throws and catches exceptions of its own. They
// must unwind through its own toolchain's unwinder: were the DLL to export one, the host's
// references would bind to the DLL's copy, and a -static link would meet two definitions of
// _Unwind_Resume. Exits 0, or 1 with the reason.
#include <cstdio>
#include <stdexcept>
#include <string>

#include <quillet/quillet.h>

namespace {

std::string Layout(const char* layout, const quillet_event& event) {
    std::string line(64, '\0');
    const int written =
        quillet_layout_format(layout, &event, line.data(), static_cast<int>(line.size()));
    line.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return line;
}

}  // namespace

int main() {
    quillet_event event = {};
    event.logger_name = "app.db";
    event.message = "connected";
    event.level = QUILLET_LEVEL_WARN;
    try {
        const std::string line = Layout("{level} {logger}", event);
        if (line != "WARN app.db") throw std::runtime_error("layout gave \"" + line + "\"");
        throw std::logic_error("the host's own exception");
    } catch (const std::logic_error& expected) {
        std::printf("ok   caught: %s\n", expected.what());
        return 0;
    } catch (const std::exception& failure) {
        std::printf("FAIL %s\n", failure.what());
    }
    return 1;
}
