#pragma once
// Sends a D-Bus call and waits for its answer in a local event loop that
// leaves out user input: timers, D-Bus calls to this process's own services
// and process signals still run meanwhile, so a server in the same process,
// or one that calls back, cannot deadlock the caller. A peer that leaves the
// bus while the call runs answers at once with an error from the bus.
#include <QDBusConnection>
#include <QDBusMessage>

namespace tessarin::ipc {

// Milliseconds to wait; noTimeout waits for as long as the peer lives.
inline constexpr int noTimeout = 0x7fffffff;

QDBusMessage callAndWait(const QDBusConnection& connection, const QDBusMessage& call, int timeoutMs);

} // namespace tessarin::ipc
