// A program outside the library: expands a layout through the public interface only and
// checks the text, so that the package (headers, library, link flags) is proven usable.

#include <cstdio>
#include <cstring>

#include <quillet/utility.h>

namespace {

bool Check(const char* layout, const Quillet::LoggingEvent& event, const char* expected) {
    char out[128];
    auto handler = [&event](const char* token, int tokenLength, char* cursor, int remaining) {
        return Quillet::Utility::OnToken_Layout(token, tokenLength, cursor, remaining, event);
    };
    int written = Quillet::PatternToString::Convert(layout, out, sizeof out, handler);
    bool same =
        std::strcmp(out, expected) == 0 && written == static_cast<int>(std::strlen(expected));
    std::printf("%s \"%s\" -> \"%s\" (%d)\n", same ? "ok  " : "FAIL", layout, out, written);
    return same;
}

}  // namespace

int main() {
    Quillet::LoggingEvent event;
    event.loggerName = Brontal::Utility::String::DString("app.db", 6);
    event.level = Quillet::WARN;
    event.threadId = 6700;
    event.milliseconds = 7;
    event.seriesNo = 42;

    bool ok = Check("{level} [{thread}] {logger} #{seriesNo:d05} .{FFF}", event,
                    "WARN [1A2C] app.db #00042 .007");
    ok = Check("{level:1}|{logger:-8}|{fff}", event, "W|app.db  |  7") && ok;

#ifdef QUILLET_EXPECTED_VERSION
    if (std::strcmp(QUILLET_VERSION_STRING, QUILLET_EXPECTED_VERSION) != 0) {
        std::printf("FAIL version %s, expected %s\n", QUILLET_VERSION_STRING,
                    QUILLET_EXPECTED_VERSION);
        ok = false;
    }
#endif
    return ok ? 0 : 1;
}
