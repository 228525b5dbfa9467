// A program outside the library: expands a layout through the public interface only and
// checks the text, so that the package (headers, library, link flags) is proven usable. It
// runs beside a Quillet.ini that switches the diagnostic log on, so that it also proves that
// the library's start-up hooks ran in this kind of link (a static link can drop them).

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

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

// The start-up hook read Quillet.ini and opened the log beside the program, which now holds a
// line of ours.
bool CheckStartUpHooksRan(const char* program) {
    if (!Quillet::Utility::IsLogOn() || !Quillet::LogLog::IsEnable()) {
        std::printf("FAIL start-up hooks: log on %d, open %d\n", Quillet::Utility::IsLogOn(),
                    Quillet::LogLog::IsEnable());
        return false;
    }
    Quillet::LogLog::Write(Quillet::INFO, "consumer line {$}", 42);
    namespace fs = std::filesystem;
    const fs::path directory = fs::absolute(fs::path(program)).parent_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("Quillet.", 0) == 0 && entry.path().extension() == ".log" &&
            entry.file_size() > 0) {
            std::printf("ok   start-up hooks ran: %s\n", name.c_str());
            return true;
        }
    }
    std::printf("FAIL no diagnostic log in %s\n", directory.string().c_str());
    return false;
}

// The data-less classes' assignments are exported and only return the object: this program
// takes them from the library, so that a build which drops them fails to link here.
bool CheckAssignmentsComeFromTheLibrary() {
    Quillet::PatternToString pattern, otherPattern;
    Quillet::LogLog log, otherLog;
    Quillet::DateTime time, otherTime;
    const bool same = &(pattern = otherPattern) == &pattern &&
                      &(pattern = std::move(otherPattern)) == &pattern &&
                      &(log = otherLog) == &log && &(log = std::move(otherLog)) == &log &&
                      &(time = otherTime) == &time && &(time = std::move(otherTime)) == &time;
    std::printf("%s exported assignments return the object\n", same ? "ok  " : "FAIL");
    return same;
}

}  // namespace

int main(int, char** argv) {
    Quillet::LoggingEvent event;
    event.loggerName = Brontal::Utility::String::DString("app.db", 6);
    event.level = Quillet::WARN;
    event.threadId = 6700;
    event.milliseconds = 7;
    event.seriesNo = 42;

    bool ok = Check("{level} [{thread}] {logger} #{seriesNo:d05} .{FFF}", event,
                    "WARN [1A2C] app.db #00042 .007");
    ok = Check("{level:1}|{logger:-8}|{fff}", event, "W|app.db  |  7") && ok;
    ok = CheckStartUpHooksRan(argv[0]) && ok;
    ok = CheckAssignmentsComeFromTheLibrary() && ok;

#ifdef QUILLET_EXPECTED_VERSION
    if (std::strcmp(QUILLET_VERSION_STRING, QUILLET_EXPECTED_VERSION) != 0) {
        std::printf("FAIL version %s, expected %s\n", QUILLET_VERSION_STRING,
                    QUILLET_EXPECTED_VERSION);
        ok = false;
    }
#endif
    return ok ? 0 : 1;
}
