#pragma once

#include "quillet/levels.h"
#include "quillet/pattern.h"

namespace quillet_test {

// The event the layout tests expand: a WARN of logger app.db on thread 6700 (1A2C) at
// 2024-03-05 04:03:02.007 UTC, series number 42.
inline void FillSampleEvent(Quillet::LoggingEvent& event) {
    event.loggerName = Brontal::Utility::String::StringView_Base<char>("app.db");
    event.level = Quillet::WARN;
    event.threadId = 6700;
    event.time = 1709611382;
    event.milliseconds = 7;
    event.seriesNo = 42;
}

}  // namespace quillet_test
