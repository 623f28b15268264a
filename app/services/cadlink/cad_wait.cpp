/*
 * Makes the deadline pass after 30 clock seconds or on a quit request, turns the time left into a
 * per-call timeout in real milliseconds, and pauses by sleeping for real or, on a fixed clock, by
 * moving the clock on.
 */
#include "cadlink/cad_wait.h"

#include "win/event_wait.h"
#include "win/quit_request.h"

#include <QCoreApplication>
#include <algorithm>

namespace tessarin::cadlink {

bool RetryDeadline::expired() const {
    return win::QuitRequest::requested() || Clock::now() - start_ > retryLimit;
}

int RetryDeadline::remainingRealMs() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(start_ + retryLimit - Clock::now());
    // Clock time is divided by the clock speed, so 10 s left at speed 2 gives 5000 ms; the answer
    // is never below 1000 ms.
    return std::max(1000, int(double(left.count()) / Clock::speed()));
}

void waitOnClock(std::chrono::milliseconds clockTime) {
    if (Clock::isFixed()) {
        // Nobody waits for a fixed clock; what is pending still runs.
        Clock::advance(clockTime);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    win::sleepFor(std::max(1, int(double(clockTime.count()) / Clock::speed())));
}

} // namespace tessarin::cadlink
