#include "bus_call.h"

#include "win/event_wait.h"
#include "win/quit_request.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>

namespace tessarin::ipc {
namespace {

// The wait sleeps until the answer comes (the watcher's signal is the event
// that wakes it), with timers and D-Bus running but no user input. A nested
// event loop would be no clock: it returns at once while the program is
// quitting. A quit request ends the wait with this error.
const char quittingError[] = "org.tessarin.Error.Quitting";

// The bus itself ends a call whose time is up; the wait gives it this much
// longer before it stops waiting for the bus too.
constexpr int busGraceMs = 1000;

} // namespace

QDBusMessage callAndWait(const QDBusConnection& connection, const QDBusMessage& call, int timeoutMs) {
    // Made only when it is the answer: every call would pay for it.
    const auto quitting = [&call] {
        return call.createErrorReply(QLatin1String(quittingError),
                                     QStringLiteral("Das Programm wird beendet."));
    };
    if (win::QuitRequest::requested())
        return quitting();
    QDBusPendingCall pending = connection.asyncCall(call, timeoutMs);
    const QDBusPendingCallWatcher watcher(pending);
    const QDeadlineTimer deadline = timeoutMs == noTimeout ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                           : QDeadlineTimer(qint64(timeoutMs) + busGraceMs);
    switch (win::waitUntil([&pending] { return pending.isFinished(); }, deadline)) {
    case win::WaitEnd::Done:
        return pending.reply();
    case win::WaitEnd::Quit:
        return quitting();
    case win::WaitEnd::TimeUp:
        break;
    }
    return call.createErrorReply(QDBusError::NoReply, QStringLiteral("Keine Antwort"));
}

} // namespace tessarin::ipc
