/*
 * Checks the pool-size rule against a table of core and hardware-thread counts, and that the pool
 * runs every posted task, survives a throwing one and can be reused after Wait.
 */
#include "core/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

struct PoolCase {
    std::size_t cores, threads, expected;
};

class PoolSizeTest : public ::testing::TestWithParam<PoolCase> {};

TEST_P(PoolSizeTest, FollowsTheRule) {
    EXPECT_EQ(xol::PoolSizeFor(GetParam().cores, GetParam().threads), GetParam().expected);
}

// Worked rows: 3 cores give 3, 4 give 3, 8 give 6, 16 give 14; with no core count, 4 hardware
// threads also give 3.
INSTANTIATE_TEST_SUITE_P(Table, PoolSizeTest,
                         ::testing::Values(PoolCase{1, 2, 1}, PoolCase{3, 6, 3}, PoolCase{4, 8, 3}, PoolCase{7, 14, 6},
                                           PoolCase{8, 16, 6}, PoolCase{16, 32, 14},
                                           PoolCase{0, 4, 3},   // no core count: hardware threads
                                           PoolCase{0, 0, 1})); // nothing known: one thread

TEST(WorkerPool, RunsEveryTaskAndSurvivesAThrowingOne) {
    xol::WorkerPool pool(3);
    std::atomic<int> ran{0};
    // Throws an int rather than a std::exception, so the pool must contain any thrown type.
    pool.Post([] { throw 1; });
    for (int i = 0; i < 100; ++i) pool.Post([&] { ran.fetch_add(1); });
    pool.Wait();
    EXPECT_EQ(ran.load(), 100);
    pool.Post([&] { ran.fetch_add(1); }); // reusable after a wait
    pool.Wait();
    EXPECT_EQ(ran.load(), 101);
}

} // namespace
