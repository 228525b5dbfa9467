// A thread's kept local-time conversion within one span of date tokens (one epoch): a moment
// the conversion refuses is never served with the parts of the moment served before it.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "levels_time/local_time_cache.h"
#include "support/scoped_zone.h"

namespace {

using Quillet::Int64;
using Quillet::Times::DatePart;
using Quillet::Times::LocalTimeCache;
using Result = LocalTimeCache::Result;

constexpr Int64 kServed = 1709611382;  // 2024-03-05 04:03:02 UTC
constexpr std::uint64_t kEpoch = 7;

int Part(const LocalTimeCache& cache, DatePart part) {
    return cache.parts[static_cast<int>(part)];
}

TEST(LocalTimeCacheSpan, ARefusedMomentAfterAServedOneIsNotServed) {
    const quillet_test::ScopedZone zone("UTC0");
    for (const Int64 refused :
         {std::numeric_limits<Int64>::max(), std::numeric_limits<Int64>::min()}) {
        LocalTimeCache cache{};
        ASSERT_EQ(cache.Refresh(kServed, kEpoch), Result::Converted);
        ASSERT_EQ(Part(cache, DatePart::Day), 5);
        EXPECT_EQ(cache.Refresh(kServed, kEpoch), Result::Kept);

        EXPECT_EQ(cache.Refresh(refused, kEpoch), Result::Refused) << refused;
        EXPECT_FALSE(cache.ServesWithoutCheck(refused, kEpoch)) << refused;
        EXPECT_EQ(cache.Refresh(refused, kEpoch), Result::Refused) << refused;
        EXPECT_FALSE(cache.ServesWithoutCheck(kServed, kEpoch)) << refused;

        EXPECT_EQ(cache.Refresh(kServed, kEpoch), Result::Converted) << refused;
        EXPECT_EQ(Part(cache, DatePart::Year), 2024) << refused;
        EXPECT_EQ(Part(cache, DatePart::Second), 2) << refused;
    }
}

}  // namespace
