/*
 * Turns invoke, get and put on a remote automation object into one D-Bus method call of the
 * matching kind, and maps the reply back to a value or an error. call converts the argument to its
 * wire form, sends it with callAndWait under the handle's timeout, and decodes a plain reply so
 * that every arriving path becomes a new AutomationObject on the same service. Error replies
 * become AutomationError codes. Errors the server raised keep their own subsystem and code.
 */
#include "automation_object.h"

#include "automation_wire.h"
#include "bus_names.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

namespace tessarin::ipc {

AutomationObject::AutomationObject(QString service, QString path)
    : service_(std::move(service)), path_(std::move(path)) {
    // Tagged values cannot be marshalled or read before this; the registration itself runs once
    // per process.
    registerWireTypes();
}

AutomationResult AutomationObject::invoke(const QString& member, const QVariantList& arguments) const {
    // The whole argument list goes as one QVariantList, which toWire turns into the av argument of
    // Invoke.
    return call(QStringLiteral("Invoke"), member, arguments);
}

AutomationResult AutomationObject::get(const QString& property, const QVariantList& arguments) const {
    return call(QStringLiteral("Get"), property, arguments);
}

AutomationResult AutomationObject::put(const QString& property, const QVariant& value) const {
    // call wraps this single value in a QDBusVariant, so it matches the v argument of Put instead
    // of av.
    return call(QStringLiteral("Put"), property, value);
}

AutomationResult AutomationObject::call(const QString& kind, const QString& member,
                                        const QVariant& argument) const {
    // A default-constructed handle has an empty service, so nothing is sent.
    if (isNull())
        return {{}, AutomationError::client(AutomationError::Disconnected, member)};
    const QString service = service_;
    const ObjectToPath objectToPath = [&service](const QVariant& value) -> std::optional<QDBusObjectPath> {
        // Values of any other type answer nothing and are encoded by their type. A reference to
        // another server answers an empty path, which toWire rejects, so the call ends as
        // TypeMismatch before any message goes out.
        if (value.metaType() != QMetaType::fromType<AutomationObject>())
            return std::nullopt;
        const auto object = value.value<AutomationObject>();
        // A reference travels only back to the server it came from.
        if (object.service() != service)
            return QDBusObjectPath();
        return QDBusObjectPath(object.path());
    };
    const std::optional<QVariant> wireArgument = toWire(argument, objectToPath);
    if (!wireArgument)
        return {{}, AutomationError::client(AutomationError::TypeMismatch, member)};

    QDBusMessage message =
        QDBusMessage::createMethodCall(service_, path_, QLatin1String(automationInterface), kind);
    QVariant carried =
        kind == QLatin1String("Put") ? QVariant::fromValue(QDBusVariant(*wireArgument)) : *wireArgument;
    message.setArguments({member, carried});
    // The bus does not start a server that is not running; the missing service comes back as an
    // error reply instead.
    message.setAutoStartService(false);
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage reply = callAndWait(bus, message, timeout_);

    // A successful answer carries exactly one argument, the result variant.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
        const PathToObject pathToObject = [&service](const QDBusObjectPath& path) {
            return QVariant::fromValue(AutomationObject(service, path.path()));
        };
        return {fromWire(reply.arguments().first(), pathToObject), {}};
    }
    const QString name = reply.errorName();
    const QVariantList details = reply.arguments();
    // The server puts subsystem and code as the last two arguments, so they are read from the end.
    // For [subsystem, 5], last is 1, giving the subsystem at index 0 and code 5.
    if (name == wire::exception && details.size() >= 2) {
        const qsizetype last = details.size() - 1;
        return {{},
                AutomationError(details.at(last - 1).toString(), std::int32_t(details.at(last).toLongLong()),
                                reply.errorMessage(), member)};
    }
    // Any error name not matched below, such as UnknownObject or the quitting error of
    // callAndWait, counts as Disconnected.
    AutomationError::Code code = AutomationError::Disconnected;
    if (name == wire::unknownName)
        code = AutomationError::UnknownName;
    else if (name == wire::badParamCount)
        code = AutomationError::BadParamCount;
    else if (name == wire::typeMismatch)
        code = AutomationError::TypeMismatch;
    else if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
             name == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
        // The bus says NoReply both when the server left and when time ran out.
        const bool alive = bus.interface() && bus.interface()->isServiceRegistered(service_).value();
        code = alive ? AutomationError::TimedOut : AutomationError::Disconnected;
    }
    return {{}, AutomationError::client(code, member)};
}

} // namespace tessarin::ipc
