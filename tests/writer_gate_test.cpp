// The gate in front of the diagnostic log's system write: one writer at a time, and a waiter
// that never gives up on a writer that never comes back would stop the log for good.
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "startup/writer_gate.h"

namespace {

using Quillet::Startup::WriterGate;

TEST(WriterGate, LetsOneWriterInAtATime) {
    // A holder that a busy machine holds up for longer than the default bound lets a waiter
    // in by design; a long bound shows the exclusion alone.
    WriterGate gate(std::chrono::minutes(1));
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    long inside = 0;  // not atomic: only the gate keeps the writers apart
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                gate.Enter();
                ++inside;
                gate.Leave();
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(long{kThreads} * kRounds, inside);
}

TEST(WriterGate, WaiterGetsThroughAGateNeverLeft) {
    WriterGate gate;
    gate.Enter();
    std::thread([&gate] {
        gate.Enter();  // returns although the first writer never leaves
        gate.Leave();
    }).join();
    gate.Enter();  // the gate is open again
    gate.Leave();
}

}  // namespace
