/* A host as MSVC builds one: no C runtime of its own (freestanding, linked without default
 * libraries against the package's MSVC import library), calling the C interface only. Its exit
 * code is 0, or the number of the first answer that was wrong. */
#include <quillet/quillet.h>

static int SameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

int host_main(void) {
    char out[64];
    quillet_event event;
    quillet_compiled_layout* kept;
    int written;

    event.logger_name = "app.db";
    event.message = "hello";
    event.location = "";
    event.level = QUILLET_LEVEL_WARN;
    event.thread_id = 0x1A2C;
    event.time = 1709611382; /* 2024-03-05 04:03:02 UTC */
    event.milliseconds = 7;
    event.series_no = 42;

    if (!SameText(quillet_version(), QUILLET_EXPECTED_VERSION)) return 1;
    written = quillet_layout_format("{level:-8}|{logger}|{thread}|{seriesNo:d05}|{FFF}", &event,
                                    out, (int)sizeof out);
    if (written != 30 || !SameText(out, "WARN    |app.db|1A2C|00042|007")) return 2;
    /* A handle made by the library is freed by the library. */
    kept = quillet_compiled_layout_create("{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF}");
    if (kept == 0) return 3;
    written = quillet_compiled_layout_format(kept, &event, out, (int)sizeof out);
    quillet_compiled_layout_destroy(kept);
    if (!SameText(out, "2024-03-05 04:03:02.007") || written != 23) return 4;
    /* The text is cut to the room given, NUL inside it. */
    if (quillet_level_to_name(QUILLET_LEVEL_EMERGENCY, out, 4) != 3 || !SameText(out, "EME"))
        return 5;
    if (quillet_to_log_level(" Warning ") != QUILLET_LEVEL_WARN) return 6;
    if (quillet_level_to_char(QUILLET_LEVEL_FATAL) != 'F') return 7;
    return 0;
}
