#pragma once

#include "quillet/pattern.h"

// The floor of B2c: the 11-token line written by hand, as a formatter with nothing to
// interpret would write it. The broken-down time is kept for its second; every digit is
// written on every line.
namespace quillet_bench {

class FloorLayout {
  public:
    // The line, or 0 when it does not fit whole.
    int Format(const Quillet::LoggingEvent& event, char* out, int outSize);

  private:
    long long m_second = -1;
    int m_year = 0, m_month = 0, m_day = 0, m_hour = 0, m_minute = 0, m_sec = 0;
};

}  // namespace quillet_bench
