/*
 * Converts waits on the program's Clock, which may run faster than real time or stand fixed, into
 * real waiting. remainingRealMs turns the clock time left before a deadline into real
 * milliseconds, and waitOnClock blocks on a local event loop until the converted time has passed.
 */
#include "cadlink/cad_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>

namespace tessarin::cadlink {

int RetryDeadline::remainingRealMs() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(start_ + retryLimit - Clock::now());
    // Clock time left divided by speed, but at least 1000: 4000 clock ms at speed 2 give 2000, and
    // a passed deadline gives 1000.
    return std::max(1000, int(double(left.count()) / Clock::speed()));
}

void waitOnClock(std::chrono::milliseconds clockTime) {
    if (Clock::isFixed()) {
        // Nobody waits for a fixed clock; what is pending still runs.
        Clock::advance(clockTime);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return;
    }
    const int realMs = std::max(1, int(double(clockTime.count()) / Clock::speed()));
    QEventLoop loop;
    QTimer::singleShot(realMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace tessarin::cadlink
