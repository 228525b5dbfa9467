/* The C interface seen from a C program: results, the bounded-buffer contract, null inputs,
 * and the context fill functions as the layout tokens read them back. */
#include <stdio.h>
#include <string.h>

#include <quillet/quillet.h>

static int failures = 0;

static void ExpectText(const char* what, const char* got, int count, const char* expected) {
    if (strcmp(got, expected) != 0 || count != (int)strlen(expected)) {
        printf("FAIL %s: \"%s\" (%d), expected \"%s\"\n", what, got, count, expected);
        ++failures;
    }
}

static void Expect(const char* what, int ok) {
    if (!ok) {
        printf("FAIL %s\n", what);
        ++failures;
    }
}

static quillet_event SampleEvent(void) {
    quillet_event event;
    memset(&event, 0, sizeof event);
    event.logger_name = "app.db";
    event.level = QUILLET_LEVEL_WARN;
    event.thread_id = 6700;
    event.time = 1709611382; /* 2024-03-05 04:03:02 UTC */
    event.milliseconds = 7;
    event.series_no = 42;
    return event;
}

/* The one-off call and the kept layout give the same text. */
static void TestLayouts(void) {
    static const struct {
        const char* layout;
        const char* expected;
    } cases[] = {
        {"{level:-8}|{logger}|{thread}|{seriesNo:d05}|{FFF}", "WARN    |app.db|1A2C|00042|007"},
        {"{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF}", "2024-03-05 04:03:02.007"},
        {"{level:1} {unknown}x", "W x"},
        {"", ""},
    };
    const quillet_event event = SampleEvent();
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        char out[128];
        quillet_compiled_layout* kept = quillet_compiled_layout_create(cases[i].layout);
        ExpectText(cases[i].layout, out,
                   quillet_layout_format(cases[i].layout, &event, out, (int)sizeof out),
                   cases[i].expected);
        Expect("compiled layout created", kept != NULL);
        ExpectText(cases[i].layout, out,
                   quillet_compiled_layout_format(kept, &event, out, (int)sizeof out),
                   cases[i].expected);
        quillet_compiled_layout_destroy(kept);
    }
}

/* Every writer keeps the NUL inside the room and touches nothing with a null buffer or no room.
 */
static void TestBoundedBuffers(void) {
    const quillet_event event = SampleEvent();
    quillet_compiled_layout* kept = quillet_compiled_layout_create("{level}{logger}");
    char out[8];
    int room;
    for (room = 1; room <= 8; ++room) {
        char expected[16] = "WARNapp.db";
        char name[16] = "EMERGENCY";
        expected[room - 1] = '\0';
        name[room - 1] = '\0';
        memset(out, '#', sizeof out);
        ExpectText("layout cut", out, quillet_layout_format("{level}{logger}", &event, out, room),
                   expected);
        memset(out, '#', sizeof out);
        ExpectText("kept layout cut", out, quillet_compiled_layout_format(kept, &event, out, room),
                   expected);
        memset(out, '#', sizeof out);
        ExpectText("level name cut", out, quillet_level_to_name(QUILLET_LEVEL_EMERGENCY, out, room),
                   name);
        Expect("nothing past the room", room == 8 || out[room] == '#');
    }
    memset(out, '#', sizeof out);
    Expect("no room", quillet_layout_format("{level}", &event, out, 0) == 0 && out[0] == '#');
    Expect("negative room", quillet_level_to_name(1, out, -5) == 0 && out[0] == '#');
    Expect("user pattern, no room",
           quillet_user_pattern_convert("{a}", "a", "b", out, -1) == 0 && out[0] == '#');
    Expect("date, no room", quillet_to_ymdhms(0, out, 0) == 0 && out[0] == '#');
    Expect("error text, no room", quillet_error_code_to_text(2, out, 0) == 0 && out[0] == '#');
    Expect("file name, no room",
           quillet_pattern_to_file_name("x.log", NULL, out, -1) == 0 && out[0] == '#');
    Expect("null buffers", quillet_layout_format("{level}", &event, NULL, 64) == 0 &&
                               quillet_level_to_name(1, NULL, 8) == 0 &&
                               quillet_pattern_to_file_name_utf16("x", NULL, NULL, 8) == 0 &&
                               quillet_compiled_layout_format(kept, &event, NULL, 8) == 0);
    quillet_compiled_layout_destroy(kept);
}

static void TestNullInputs(void) {
    char out[64];
    quillet_compiled_layout* empty = quillet_compiled_layout_create(NULL);
    ExpectText("null layout", out, quillet_layout_format(NULL, NULL, out, (int)sizeof out), "");
    ExpectText("null event", out, quillet_layout_format("[{logger}]", NULL, out, (int)sizeof out),
               "[]");
    ExpectText("kept null layout", out,
               quillet_compiled_layout_format(empty, NULL, out, (int)sizeof out), "");
    ExpectText("null handle", out, quillet_compiled_layout_format(NULL, NULL, out, (int)sizeof out),
               "");
    quillet_compiled_layout_destroy(empty);
    quillet_compiled_layout_destroy(NULL);
    ExpectText("null pattern", out, quillet_user_pattern_convert(NULL, "a", "b", out, 64), "");
    ExpectText("null key matches no token", out,
               quillet_user_pattern_convert("Hi {name}, {x}!", NULL, "b", out, 64),
               "Hi {name}, {x}!");
    ExpectText("null value", out, quillet_user_pattern_convert("Hi {name}!", "name", NULL, out, 64),
               "Hi null!");
    Expect("null level text", quillet_to_log_level(NULL) == 0);
    quillet_mdc_set(NULL, "x");
    quillet_mdc_remove(NULL);
    quillet_global_map_set(NULL, NULL);
    quillet_global_map_remove(NULL);
    quillet_ndc_push(NULL);
    quillet_ndc_clear();
    quillet_log_write(QUILLET_LEVEL_WARN, NULL);
}

static void TestTexts(void) {
    char out[256];
    ExpectText("level name", out, quillet_level_to_name(70000, out, 64), "WARN");
    ExpectText("level without a name", out, quillet_level_to_name(100, out, 64), "100");
    Expect("level letter", quillet_level_to_char(QUILLET_LEVEL_FATAL) == 'F' &&
                               quillet_level_to_char(QUILLET_LEVEL_INFO) == ' ');
    Expect("level from text", quillet_to_log_level(" Warning ") == QUILLET_LEVEL_WARN &&
                                  quillet_to_log_level("70001") == 70001 &&
                                  quillet_to_log_level("LOUD") == 0);
    ExpectText("user pattern", out,
               quillet_user_pattern_convert("Hello {name}, {other}!", "name", "World", out, 64),
               "Hello World, {other}!");
    /* The test runs with TZ=UTC0. */
    ExpectText("date", out, quillet_to_ymdhms(1709611382, out, 64), "2024-03-05 04:03:02");
    ExpectText("date out of range", out, quillet_to_ymdhms(922337203686LL, out, 64), "");
    /* A moment out of range answers with the empty text, within the room it has: none. */
    memset(out, '#', 8);
    Expect("date out of range, no room", quillet_to_ymdhms(INT64_MAX, NULL, 0) == 0 &&
                                             quillet_to_ymdhms(INT64_MIN, NULL, 0) == 0 &&
                                             quillet_to_ymdhms(INT64_MAX, out, 0) == 0 &&
                                             quillet_to_ymdhms(INT64_MIN, out, -1) == 0 &&
                                             out[0] == '#');
    quillet_error_code_to_text(2, out, (int)sizeof out);
    Expect("error text", strncmp(out, "<Error Code : 2 (0x2)> = ", 25) == 0);
    Expect("version", strlen(quillet_version()) > 0);
    Expect("diagnostic log off without Quillet.ini",
           quillet_log_is_on() == 0 && quillet_log_is_enabled() == 0);
}

/* The UTF-8 and the UTF-16 path are the same characters, and a cut ends at a whole one. */
static void TestFileNames(void) {
    const int64_t moment = 1709611382;
    char utf8[1024];
    uint16_t utf16[1024];
    const int length8 =
        quillet_pattern_to_file_name("logs\\{yyyy}{MM}{dd}.log", &moment, utf8, (int)sizeof utf8);
    const int length16 =
        quillet_pattern_to_file_name_utf16("logs\\{yyyy}{MM}{dd}.log", &moment, utf16, 1024);
    int i, same = length8 == length16 && utf16[length16] == 0;
    for (i = 0; same && i < length8; ++i)
        same = utf16[i] == (unsigned char)utf8[i];
    Expect("UTF-8 and UTF-16 paths agree", same);
    Expect("path ends in the date",
           length8 > 12 && strcmp(utf8 + length8 - 12, "20240305.log") == 0);
    Expect("UTF-16 cut",
           quillet_pattern_to_file_name_utf16("x", &moment, utf16, 3) == 2 && utf16[2] == 0);

    /* The pattern is read as UTF-8: a two-byte character is never split. */
    {
        char whole[1024];
        const int full = quillet_pattern_to_file_name("\xC3\xA9.log", &moment, whole, 1024);
        char cut[1024];
        const int n = quillet_pattern_to_file_name("\xC3\xA9.log", &moment, cut, full - 4);
        Expect("the whole name ends in the character",
               full >= 6 && strcmp(whole + full - 6, "\xC3\xA9.log") == 0);
        Expect("a cut ends before a split character",
               n == full - 6 && strncmp(cut, whole, (size_t)n) == 0 && cut[n] == '\0');
    }
}

/* The units of a pattern's name behind the module's directory (what "x" comes out as, less
 * the "x"), in both encodings. */
typedef struct {
    char utf8[1024];
    uint16_t utf16[1024];
    int length8, length16;
} Expansion;

static Expansion Expand(const char* pattern) {
    const int64_t moment = 1709611382;
    Expansion e;
    e.length8 = quillet_pattern_to_file_name(pattern, &moment, e.utf8, 1024);
    e.length16 = quillet_pattern_to_file_name_utf16(pattern, &moment, e.utf16, 1024);
    return e;
}

static int SameUnits16(const uint16_t* got, const uint16_t* expected, int count) {
    int i;
    for (i = 0; i < count; ++i) {
        if (got[i] != expected[i]) return 0;
    }
    return 1;
}

/* What the tail of an expansion must be: `bytes` of UTF-8 and `units` of UTF-16 before
 * ".log". */
static void ExpectTail(const char* what, const Expansion* e, const Expansion* base,
                       const char* bytes, const uint16_t* units, int unitCount) {
    const int byteCount = (int)strlen(bytes);
    int ok8 = e->length8 == base->length8 - 1 + byteCount + 4 &&
              memcmp(e->utf8, base->utf8, (size_t)(base->length8 - 1)) == 0 &&
              memcmp(e->utf8 + base->length8 - 1, bytes, (size_t)byteCount) == 0 &&
              strcmp(e->utf8 + e->length8 - 4, ".log") == 0;
    int ok16 = e->length16 == base->length16 - 1 + unitCount + 4 &&
               SameUnits16(e->utf16, base->utf16, base->length16 - 1) &&
               SameUnits16(e->utf16 + base->length16 - 1, units, unitCount) &&
               e->utf16[e->length16 - 4] == '.' && e->utf16[e->length16] == 0;
    if (!ok8) printf("FAIL UTF-8 of %s\n", what);
    if (!ok16) printf("FAIL UTF-16 of %s\n", what);
    failures += !ok8 + !ok16;
}

/* Each length of UTF-8 sequence at its edges, and the characters beyond U+FFFF, which take a
 * surrogate pair in UTF-16, through both outputs. */
static void TestEncodings(void) {
    static const struct {
        const char* what;
        const char* utf8;
        uint16_t utf16[2];
        int units;
    } cases[] = {
        {"U+007F", "\x7F", {0x007F}, 1},
        {"U+0080", "\xC2\x80", {0x0080}, 1},
        {"U+00E9", "\xC3\xA9", {0x00E9}, 1},
        {"U+07FF", "\xDF\xBF", {0x07FF}, 1},
        {"U+0800", "\xE0\xA0\x80", {0x0800}, 1},
        {"U+20AC", "\xE2\x82\xAC", {0x20AC}, 1},
        {"U+FFFF", "\xEF\xBF\xBF", {0xFFFF}, 1},
        {"U+10000", "\xF0\x90\x80\x80", {0xD800, 0xDC00}, 2},
        {"U+1F600", "\xF0\x9F\x98\x80", {0xD83D, 0xDE00}, 2},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", {0xDBFF, 0xDFFF}, 2},
    };
    const Expansion base = Expand("x");
    size_t i;
    Expect("the plain name", base.length8 > 1 && base.utf8[base.length8 - 1] == 'x');
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        char pattern[16];
        Expansion e;
        sprintf(pattern, "%s.log", cases[i].utf8);
        e = Expand(pattern);
        ExpectTail(cases[i].what, &e, &base, cases[i].utf8, cases[i].utf16, cases[i].units);
    }
#ifdef _WIN32
    /* With 16-bit wchar_t a directory cut at its limit (259 units behind the drive) can end in
     * the first half of a pair; the lone half comes out as U+FFFD in both encodings. */
    {
        const int directory = base.length16 - 1 - 2;
        const int pad = 258 - directory; /* puts the high half last */
        char pattern[300], bytes[300];
        uint16_t units[300];
        int k;
        Expect("room for the cut directory", base.utf16[1] == ':' && pad > 0 && pad < 240);
        for (k = 0; k < pad; ++k) {
            pattern[k] = bytes[k] = 'a';
            units[k] = 'a';
        }
        strcpy(pattern + pad, "\xF0\x90\x80\x80\\x.log");
        strcpy(bytes + pad, "\xEF\xBF\xBDx");
        units[pad] = 0xFFFD;
        units[pad + 1] = 'x';
        {
            const Expansion e = Expand(pattern);
            ExpectTail("a lone high surrogate", &e, &base, bytes, units, pad + 2);
        }
    }
#endif
}

static void TestContexts(void) {
    const quillet_event event = SampleEvent();
    const char* layout = "[{MDC:user}|{NDC}|{GlobalMap:service}]";
    char out[128];
    quillet_mdc_set("user", "alice");
    quillet_ndc_push("outer");
    quillet_ndc_push("inner");
    quillet_global_map_set("service", "billing");
    ExpectText("filled", out, quillet_layout_format(layout, &event, out, 128),
               "[alice|inner|billing]");
    quillet_ndc_pop();
    quillet_mdc_remove("user");
    quillet_global_map_remove("service");
    ExpectText("removed", out, quillet_layout_format(layout, &event, out, 128), "[|outer|]");
    quillet_mdc_set("user", "bob");
    quillet_global_map_set("service", "x");
    quillet_mdc_clear();
    quillet_ndc_clear();
    quillet_global_map_clear();
    ExpectText("cleared", out, quillet_layout_format(layout, &event, out, 128), "[||]");
    quillet_ndc_pop(); /* an empty stack stays empty */
    quillet_mdc_set("user", NULL);
    ExpectText("null value is empty", out, quillet_layout_format(layout, &event, out, 128), "[||]");
}

int main(void) {
    TestLayouts();
    TestBoundedBuffers();
    TestNullInputs();
    TestTexts();
    TestFileNames();
    TestEncodings();
    TestContexts();
    if (failures == 0) puts("all C interface checks passed");
    return failures == 0 ? 0 : 1;
}
