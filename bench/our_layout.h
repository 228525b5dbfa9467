#pragma once

#include <string>

#include "quillet/pattern.h"

// Our side of the B2 cases, shared by the files that compare it with a peer.
namespace quillet_bench {

// An INFO event of logger app.db on thread kThreadId at the given moment.
Quillet::LoggingEvent MakeEvent(long long second, unsigned short milliseconds);
Quillet::LoggingEvent MakeEvent();

// The line that Convert with the layout handler writes.
std::string ConvertLine(const char* layout, const Quillet::LoggingEvent& event);

// The calling thread's context value "user" = "alice" and stack top "req-7" while it lives.
class OurContext {
  public:
    OurContext();
    ~OurContext();
    OurContext(const OurContext&) = delete;
    OurContext& operator=(const OurContext&) = delete;
};

}  // namespace quillet_bench
