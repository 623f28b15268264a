#include "start_deadline.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tessarin::cadhost::StartDeadline;

// A start that ends in time neither runs the action nor waits out the bound
// (an hour here: waiting for it would run into the test's time limit).
TEST(StartDeadline, AStartThatEndsInTimeRunsNothingAndDoesNotWait) {
    std::atomic<int> missed = 0;
    {
        const StartDeadline deadline(1h, [&missed] { ++missed; });
    }
    EXPECT_EQ(missed, 0);
}

TEST(StartDeadline, AStartThatDoesNotEndInTimeRunsTheActionOnce) {
    std::atomic<int> missed = 0;
    std::promise<void> ran;
    std::future<void> ranFuture = ran.get_future();
    {
        const StartDeadline deadline(10ms, [&] {
            ++missed;
            ran.set_value();
        });
        ASSERT_EQ(ranFuture.wait_for(30s), std::future_status::ready);
    }
    EXPECT_EQ(missed, 1);
}
