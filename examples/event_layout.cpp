// A log line for an event: a layout expanded over the event, with the thread's mapped (MDC)
// and nested (NDC) context filled first.
#include <cstdio>

#include <quillet/utility.h>

int main() {
    Quillet::ThreadContext::Map::Set("user", "alice");
    Quillet::ThreadContext::Stack::Push("req-7");

    Quillet::LoggingEvent event;
    event.loggerName = Brontal::Utility::String::DString("app.db", 6);
    event.level = Quillet::WARN;
    event.threadId = 6700;
    event.time = 1709611382;  // 2024-03-05 04:03:02 UTC
    event.milliseconds = 7;

    char line[256];
    Quillet::PatternToString::Convert(
        "{level:-8} {logger} [{thread}] {MDC:user} {NDC} .{FFF} - ", line, sizeof line,
        [&](const char* token, int length, char* out, int room) {
            return Quillet::Utility::OnToken_Layout(token, length, out, room, event);
        });
    std::puts(line);  // WARN     app.db [1A2C] alice req-7 .007 -

    Quillet::ThreadContext::Stack::Pop();
    Quillet::ThreadContext::Map::Remove("user");
    return 0;
}
