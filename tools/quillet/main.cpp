// Example program: the diagnostic line prefix for the current moment, and a few format specs.
#include <cstdio>
#include <ctime>

#include <quillet/utility.h>

int main() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);

    char line[128];
    Quillet::BufferFormatter formatter{line, line, sizeof line};
    formatter.Format("{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - ", 'W',
                     local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                     local.tm_min, local.tm_sec, static_cast<unsigned short>(42),
                     static_cast<Quillet::ULong>(0x1A2C));
    std::printf("%s\n", line);
    return 0;
}
