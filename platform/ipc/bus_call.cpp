/*
 * Sends a D-Bus call and blocks until the reply arrives or the timeout passes. While it waits, a
 * local event loop runs that ignores user input.
 */
#include "bus_call.h"

#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

namespace tessarin::ipc {

QDBusMessage callAndWait(const QDBusConnection& connection, const QDBusMessage& call, int timeoutMs) {
    QDBusPendingCall pending = connection.asyncCall(call, timeoutMs);
    if (!pending.isFinished()) {
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // Checked again after connecting: a reply that arrived before the connection would
        // otherwise leave the loop waiting for a signal that never comes.
        if (!watcher.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return pending.reply();
}

} // namespace tessarin::ipc
