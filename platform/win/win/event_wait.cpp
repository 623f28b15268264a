#include "win/event_wait.h"

#include "win/quit_request.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace tessarin::win {
namespace {

// Without an event loop to sleep in, what is waited for can only come from
// another thread: look again after this many milliseconds.
constexpr qint64 pollWithoutEventsMs = 5;

bool canSleepInDispatcher() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && application->thread() == QThread::currentThread();
}

} // namespace

WaitEnd waitUntil(const std::function<bool()>& done, QDeadlineTimer deadline) {
    const bool dispatcher = canSleepInDispatcher();
    // Wakes the dispatcher when the time is up, should nothing else come.
    QTimer wake;
    if (dispatcher && !deadline.isForever()) {
        wake.setSingleShot(true);
        wake.setTimerType(Qt::PreciseTimer);
        wake.start(int(std::min<qint64>(deadline.remainingTime(), std::numeric_limits<int>::max())));
    }
    for (;;) {
        if (done())
            return WaitEnd::Done;
        if (QuitRequest::requested())
            return WaitEnd::Quit;
        if (deadline.hasExpired())
            return WaitEnd::TimeUp;
        if (dispatcher)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                            QEventLoop::ExcludeUserInputEvents);
        else
            QThread::msleep(
                std::clamp<qint64>(deadline.isForever() ? pollWithoutEventsMs : deadline.remainingTime(), 0,
                                   pollWithoutEventsMs));
    }
}

WaitEnd sleepFor(int milliseconds) {
    return waitUntil([] { return false; }, QDeadlineTimer(milliseconds, Qt::PreciseTimer));
}

} // namespace tessarin::win
