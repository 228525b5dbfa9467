#pragma once

#include <cstdlib>
#include <ctime>
#include <list>
#include <string>

namespace quillet_test {

// Sets the process's time zone for one test and puts the previous one back. The environment
// keeps the very strings handed to putenv, so they live as long as the process.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        const char* previous = std::getenv("TZ");
        m_restore = Keep(std::string("TZ=") + (previous ? previous : ""));
        Set(zone);
    }
    ~ScopedZone() { Apply(m_restore); }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

    void Set(const char* zone) { Apply(Keep(std::string("TZ=") + zone)); }

private:
    static char* Keep(std::string assignment) {
        static std::list<std::string> kept;
        return kept.emplace_back(std::move(assignment)).data();
    }
    static void Apply(char* assignment) {
        putenv(assignment);
        tzset();
    }

    char* m_restore;
};

}  // namespace quillet_test
