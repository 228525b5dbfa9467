/* A C program linked by the C driver with pkg-config's flags: a layout expanded, and, run
 * beside a Quillet.ini that switches the diagnostic log on, proof that the library's start-up
 * hooks ran in this kind of link (a static link can drop them). Exit code 0, or the number of
 * the first check that failed. */
#include <string.h>

#include <quillet/quillet.h>

int main(void) {
    char line[64];
    quillet_event event = {0};
    event.logger_name = "app.db";
    event.level = QUILLET_LEVEL_WARN;
    if (quillet_layout_format("{level:-8} {logger}", &event, line, (int)sizeof line) != 15)
        return 1;
    if (strcmp(line, "WARN     app.db") != 0) return 2;
    if (!quillet_log_is_on()) return 3;
    return 0;
}
