#pragma once
// The session-bus connection our servers serve on. Any program on the
// user's bus may send them a message as large as the bus carries (128 MiB);
// the connection takes it, the server refuses it, and the connection goes
// on reading.
#include <QDBusConnection>

namespace tessarin::ipc {

QDBusConnection serverConnection();

} // namespace tessarin::ipc
