/* The C interface from a C program: a layout kept once and expanded for two events, the
 * diagnostic context, a level read from text and a log-file name. */
#include <stdio.h>

#include <quillet/quillet.h>

int main(void) {
    char line[256];
    quillet_event event = {0};
    quillet_compiled_layout* layout =
        quillet_compiled_layout_create("{level:-8} {logger} {MDC:user} {NDC} #{seriesNo} - ");
    if (layout == NULL) return 1;

    quillet_mdc_set("user", "alice");
    quillet_ndc_push("req-7");
    event.logger_name = "app.db";
    event.level = quillet_to_log_level("warning");
    event.series_no = 1;
    quillet_compiled_layout_format(layout, &event, line, (int)sizeof line);
    puts(line); /* WARN     app.db alice req-7 #1 - */

    event.level = QUILLET_LEVEL_ERROR;
    event.series_no = 2;
    quillet_compiled_layout_format(layout, &event, line, (int)sizeof line);
    puts(line); /* ERROR    app.db alice req-7 #2 - */
    quillet_compiled_layout_destroy(layout);
    quillet_ndc_clear();
    quillet_mdc_clear();

    {
        const int64_t moment = 1709611382; /* 2024-03-05 04:03:02 UTC */
        char path[1024];
        quillet_pattern_to_file_name("logs\\{yyyy}{MM}{dd}.log", &moment, path, (int)sizeof path);
        puts(path); /* .../logs/20240305.log */
    }
    return 0;
}
