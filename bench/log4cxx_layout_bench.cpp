// B2m beside log4cxx: its PatternLayout over an event with the same fields, the thread's
// context value under "user" and its diagnostic stack. log4cxx stamps an event with the time
// it is made, so our side takes the moment from the event; the thread's name is set to the
// text that ours writes for the thread id. log4cxx formats into a string it keeps, cleared
// per line, as an appender does.
#if QUILLET_BENCH_LOG4CXX
#include <benchmark/benchmark.h>
#include <pthread.h>

#include <log4cxx/helpers/pool.h>
#include <log4cxx/level.h>
#include <log4cxx/mdc.h>
#include <log4cxx/ndc.h>
#include <log4cxx/patternlayout.h>
#include <log4cxx/spi/location/locationinfo.h>
#include <log4cxx/spi/loggingevent.h>

#include <memory>
#include <string>

#include "bench_names.h"
#include "layout_case.h"
#include "our_layout.h"
#include "output_check.h"

namespace quillet_bench {

namespace {

constexpr char kLog4cxxPattern[] = "%d{yyyy-MM-dd HH:mm:ss.SSS} [%T] %-8p %c %X{user} %x - ";

// The thread name is read once per thread, on its first event: set it before any is made.
const bool named = [] {
    pthread_setname_np(pthread_self(), "1234");
    return true;
}();

// The same context as OurContext, on log4cxx's side.
class Log4cxxContext {
  public:
    Log4cxxContext() {
        log4cxx::MDC::put("user", "alice");
        log4cxx::NDC::push("req-7");
    }
    ~Log4cxxContext() {
        log4cxx::NDC::clear();
        log4cxx::MDC::clear();
    }
};

log4cxx::spi::LoggingEventPtr MakeLog4cxxEvent() {
    return std::make_shared<log4cxx::spi::LoggingEvent>(
        "app.db", log4cxx::Level::getInfo(), "message",
        log4cxx::spi::LocationInfo::getLocationUnavailable());
}

std::shared_ptr<log4cxx::PatternLayout> MakeLayout() {
    auto layout = std::make_shared<log4cxx::PatternLayout>(kLog4cxxPattern);
    log4cxx::helpers::Pool pool;
    layout->activateOptions(pool);
    return layout;
}

void RunLog4cxx(benchmark::State& state) {
    const Log4cxxContext context;
    const auto layout = MakeLayout();
    const auto event = MakeLog4cxxEvent();
    log4cxx::helpers::Pool pool;
    log4cxx::LogString line;
    for (auto _ : state) {
        line.clear();
        layout->format(line, event, pool);
        benchmark::DoNotOptimize(line.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(RunLog4cxx)->Name(kMdcLayoutLog4cxx);

bool CheckLog4cxx(std::string& report) {
    const Log4cxxContext context;
    const OurContext ours;
    const auto event = MakeLog4cxxEvent();
    log4cxx::helpers::Pool pool;
    log4cxx::LogString line;
    MakeLayout()->format(line, event, pool);
    const long long micros = event->getTimeStamp();
    const Quillet::LoggingEvent same =
        MakeEvent(micros / 1000000, static_cast<unsigned short>(micros / 1000 % 1000));
    return SameText(ConvertLine(kMdcLayout, same), line, report);
}
const bool checked = named && AddOutputCheck({kMdcLayoutLog4cxx, CheckLog4cxx});

}  // namespace

}  // namespace quillet_bench
#endif
