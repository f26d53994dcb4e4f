// The work crew runs every item of every round exactly once, on worker
// numbers within its size, for any number of threads and rounds in a row.
#include "Metrics_Papers/work_crew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace kelvane {
namespace {

TEST(WorkCrew, EveryItemOnceInEveryRound)
{
    for (const unsigned threads : { 0u, 1u, 2u, 5u }) {
        WorkCrew crew(threads);
        EXPECT_GE(crew.size(), 1u);
        EXPECT_LE(crew.size(), threads == 0 ? 1u : threads);
        for (const std::size_t count : { 0, 1, 3, 257 }) {
            for (int round = 0; round < 50; ++round) {
                std::vector<std::atomic<int>> runs(count);
                std::atomic<bool> workerInRange { true };
                crew.run(count, [&](std::size_t item, unsigned worker) {
                    runs[item].fetch_add(1);
                    if (worker >= crew.size())
                        workerInRange = false;
                });
                for (std::size_t item = 0; item < count; ++item)
                    ASSERT_EQ(runs[item].load(), 1) << threads << " threads, item " << item;
                ASSERT_TRUE(workerInRange);
            }
        }
    }
}

} // namespace
} // namespace kelvane
