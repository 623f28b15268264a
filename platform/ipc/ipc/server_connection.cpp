#include "server_connection.h"

#include <dbus/dbus.h>

namespace tessarin::ipc {

namespace {

// The bus library stops reading a connection while the messages it has read
// and not yet let go of hold more than 63 MiB, and starts again when they
// are let go. Qt lets go of a message in the thread that handled it, but
// starts reading again only from its own bus thread: after one large
// message the connection would never be read again. So no message the bus
// carries, nor a few of them at once, reaches that bound; the bus itself
// keeps at most 1 GB queued for one connection.
constexpr long heldMessagesBound = 4L * 1024 * 1024 * 1024;

} // namespace

QDBusConnection serverConnection() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (auto* connection = static_cast<DBusConnection*>(bus.internalPointer()))
        dbus_connection_set_max_received_size(connection, heldMessagesBound);
    return bus;
}

} // namespace tessarin::ipc
