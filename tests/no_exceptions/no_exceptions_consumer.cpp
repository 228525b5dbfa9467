// A program built without exceptions (-fno-exceptions) that uses the library through its public
// headers only. Run without arguments it checks a few results and exits 0. Run with "too-long"
// it hands a DString a text longer than one holds: the library refuses it by throwing from
// inside itself, which stops this program; coming back from the refusal is the failure.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include <quillet/utility.h>

namespace {

using Brontal::Utility::String::DString;

bool Same(const char* what, std::string_view got, std::string_view expected) {
    const bool same = got == expected;
    std::printf("%s %s: \"%.*s\"\n", same ? "ok  " : "FAIL", what, static_cast<int>(got.size()),
                got.data());
    return same;
}

int RefuseTooLongText() {
    // Only the length is looked at: the characters past the first are never read.
    static const char text[1] = {'x'};
    const std::string_view tooLong(text, std::size_t{INT32_MAX} + 1);
    std::printf("refusing a text of %zu characters\n", tooLong.size());
    std::fflush(stdout);
    const DString refused(tooLong);
    std::printf("FAIL the refusal came back, length %d\n", refused.GetLength());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "too-long") == 0) return RefuseTooLongText();

    Quillet::LoggingEvent event;
    event.loggerName = std::string("app.db");
    event.message = std::string_view("connected");
    event.level = Quillet::WARN;
    event.seriesNo = 42;

    char out[64];
    auto handler = [&event](const char* token, int tokenLength, char* cursor, int remaining) {
        return Quillet::Utility::OnToken_Layout(token, tokenLength, cursor, remaining, event);
    };
    const int written = Quillet::PatternToString::Convert("{level} {logger} #{seriesNo:d03}", out,
                                                          sizeof out, handler);
    bool ok = Same("layout", std::string_view(out, written > 0 ? written : 0), "WARN app.db #042");
    ok = Same("message", event.message.View(), "connected") && ok;
    return ok ? 0 : 1;
}
