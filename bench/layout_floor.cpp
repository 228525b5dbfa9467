#include "layout_floor.h"

#include <cstring>
#include <ctime>
#include <string_view>

#include "levels_time/level_names.h"

namespace quillet_bench {

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

char* Pair(char* p, int value) {
    std::memcpy(p, kPairs + 2 * value, 2);
    return p + 2;
}

}  // namespace

int FloorLayout::Format(const Quillet::LoggingEvent& event, char* out, int outSize) {
    // The library's own table of names, so that the floor names every level that it names.
    const int index = Quillet::Levels::IndexOf(event.level);
    const std::string_view level =
        index < 0 ? std::string_view("") : Quillet::Levels::kLevelNames[index].name;
    const char* name = level.data();
    const std::size_t nameLength = level.size();
    const char* logger = event.loggerName.GetString();
    const std::size_t loggerLength = static_cast<std::size_t>(event.loggerName.GetLength());
    if (outSize < static_cast<int>(40 + nameLength + loggerLength)) return 0;
    if (event.time != m_second) {
        const std::time_t t = static_cast<std::time_t>(event.time);
        std::tm local{};
        localtime_r(&t, &local);
        m_year = local.tm_year + 1900;
        m_month = local.tm_mon + 1;
        m_day = local.tm_mday;
        m_hour = local.tm_hour;
        m_minute = local.tm_min;
        m_sec = local.tm_sec;
        m_second = event.time;
    }
    char* p = Pair(Pair(out, m_year / 100), m_year % 100);
    *p++ = '-';
    p = Pair(p, m_month);
    *p++ = '-';
    p = Pair(p, m_day);
    *p++ = ' ';
    p = Pair(p, m_hour);
    *p++ = ':';
    p = Pair(p, m_minute);
    *p++ = ':';
    p = Pair(p, m_sec);
    *p++ = '.';
    *p++ = static_cast<char>('0' + event.milliseconds / 100);
    p = Pair(p, event.milliseconds % 100);
    std::memcpy(p, " [", 2);
    p += 2;
    constexpr char kHex[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        *p++ = kHex[(event.threadId >> shift) & 0xF];
    std::memcpy(p, "] ", 2);
    p += 2;
    std::memcpy(p, name, nameLength);
    std::memset(p + nameLength, ' ', nameLength < 8 ? 8 - nameLength : 0);
    p += nameLength < 8 ? 8 : nameLength;
    *p++ = ' ';
    std::memcpy(p, logger, loggerLength);
    p += loggerLength;
    std::memcpy(p, " - ", 4);
    return static_cast<int>(p + 3 - out);
}

}  // namespace quillet_bench
