// Waits sleep until what they wait for comes, and a quit request ends them at
// once, also after Qt's own nested loops have stopped waiting for anything.
#include "win/event_wait.h"
#include "win/quit_request.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tessarin::win;

namespace {

// A condition that never holds and counts how often the wait looks at it.
std::function<bool()> neverDone(int& looks) {
    return [&looks] {
        ++looks;
        return false;
    };
}

TEST(EventWait, EndsWhenWhatItWaitsForComesOrTheTimeIsUp) {
    bool arrived = false;
    QTimer::singleShot(10, [&arrived] { arrived = true; });
    EXPECT_EQ(waitUntil([&arrived] { return arrived; }, QDeadlineTimer(60'000)), WaitEnd::Done);
    EXPECT_EQ(sleepFor(10), WaitEnd::TimeUp);
    EXPECT_EQ(waitUntil([] { return false; }, QDeadlineTimer(0)), WaitEnd::TimeUp);
    // Timers keep running while it sleeps.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(1);
    EXPECT_EQ(waitUntil([&ticks] { return ticks >= 3; }, QDeadlineTimer(60'000)), WaitEnd::Done);
}

// After the request a nested loop of Qt's returns at once; a wait loop
// built on one would go round without end. These waits look once and end.
TEST(EventWait, AQuitRequestEndsEveryWaitWithoutGoingRound) {
    QuitRequest::request();
    ASSERT_TRUE(QuitRequest::requested());
    QEventLoop nested;
    QTimer::singleShot(60'000, &nested, &QEventLoop::quit);
    EXPECT_EQ(nested.exec(), -1) << "Qt's nested loops no longer wait";

    int looks = 0;
    EXPECT_EQ(waitUntil(neverDone(looks), QDeadlineTimer::Forever), WaitEnd::Quit);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(sleepFor(600'000), WaitEnd::Quit);
}

TEST(EventWait, AQuitRequestMadeWhileWaitingEndsTheWait) {
    QTimer::singleShot(5, [] { QuitRequest::request(); });
    int looks = 0;
    EXPECT_EQ(waitUntil(neverDone(looks), QDeadlineTimer::Forever), WaitEnd::Quit);
    // One look at the start and one after each event: the timer's, and
    // little else.
    EXPECT_LE(looks, 4);
}

TEST(EventWait, ForgettingTheRequestLetsNestedLoopsWaitAgain) {
    QuitRequest::request();
    QuitRequest::forget();
    EXPECT_FALSE(QuitRequest::requested());
    QEventLoop nested;
    QTimer::singleShot(1, &nested, [&nested] { nested.exit(7); });
    EXPECT_EQ(nested.exec(), 7);
}

} // namespace
