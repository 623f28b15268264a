#include "bus_object.h"

#include <QDBusMessage>

namespace tessarin::ipc {

BusObject::BusObject(Handler handler, QString introspectionXml, QObject* parent)
    : QDBusVirtualObject(parent), handler_(std::move(handler)),
      introspectionXml_(std::move(introspectionXml)) {}

bool BusObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    // The handler may run a nested event loop and may even see this object
    // deleted meanwhile; it works on copies only.
    const Handler handler = handler_;
    handler(message, connection);
    return true;
}

QString BusObject::introspect(const QString&) const {
    return introspectionXml_;
}

} // namespace tessarin::ipc
