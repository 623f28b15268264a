/*
 * Serves the org.tessarin.Automation interface for one application QObject and for the objects its
 * members hand out. registerClass claims a bus name and a virtual object subtree for the class.
 * Every call under that subtree reaches handleCall, which checks the message, finds the target
 * through objectAt, decodes the arguments with fromWire, runs the member through MemberDispatch
 * and encodes the answer with toWire. pathOf numbers handed-out objects in two maps that their
 * destroyed signal empties. A service watcher tracks the callers and emits lastClientGone when the
 * last one leaves the bus.
 */
#include "automation_server.h"

#include "automation_wire.h"
#include "bus_names.h"
#include "bus_object.h"
#include "ipc_log.h"
#include "member_dispatch.h"
#include "server_connection.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace tessarin::ipc {

namespace {

// Handed to BusObject for introspection; the signatures must match what the client sends: s plus
// av for Invoke and Get, s plus v for Put.
const QString introspectionXml = QStringLiteral(R"(  <interface name="org.tessarin.Automation">
    <method name="Invoke"><arg name="member" type="s" direction="in"/><arg name="arguments" type="av" direction="in"/><arg name="result" type="v" direction="out"/></method>
    <method name="Get"><arg name="member" type="s" direction="in"/><arg name="arguments" type="av" direction="in"/><arg name="result" type="v" direction="out"/></method>
    <method name="Put"><arg name="member" type="s" direction="in"/><arg name="value" type="v" direction="in"/><arg name="result" type="v" direction="out"/></method>
  </interface>
)");

// The error a running member raised, and the subsystem of its server; saved
// and restored around each call, since a member with a modal box lets other
// calls run inside it.
thread_local AutomationError* raisedError = nullptr;
thread_local const QString* runningSubsystem = nullptr;

} // namespace

AutomationServer::AutomationServer(QObject* application, QString subsystem, QObject* parent)
    : QObject(parent), application_(application), subsystem_(std::move(subsystem)),
      interactive_(!isAutomationStart(QCoreApplication::arguments())) {
    registerWireTypes();
}

bool AutomationServer::isAutomationStart(const QStringList& arguments) {
    // mid(1) skips the program itself. For ["app", "-AUTOMATION"] the case-insensitive compare
    // matches and the answer is true.
    for (const QString& argument : arguments.mid(1))
        if (argument.compare(QLatin1String("/Automation"), Qt::CaseInsensitive) == 0 ||
            argument.compare(QLatin1String("-Automation"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

AutomationServer::~AutomationServer() {
    revokeClass();
}

bool AutomationServer::registerClass(const QString& clsid) {
    // Refused without touching the bus when already registered, when the id is empty, or when the
    // derived bus name does not pass fitsBusName.
    if (isRegistered() || clsid.isEmpty() || !fitsBusName(automationBusName(clsid)))
        return false;
    QDBusConnection bus = serverConnection();
    const QString path = automationClassPath(clsid);
    // BusObject forwards each message under the path to handleCall. It is a child of this server.
    object_ = new BusObject(
        [this](const QDBusMessage& call, const QDBusConnection& connection) { handleCall(call, connection); },
        introspectionXml, this);
    // SubPath lets the one virtual object also receive calls for path/0, path/1 and so on. Failing
    // here means the path is already held on this connection.
    const bool pathTaken = !bus.registerVirtualObject(path, object_, QDBusConnection::SubPath);
    if (pathTaken || !bus.registerService(automationBusName(clsid))) {
        // Another process serving the class is no fault here: its caller
        // says what it makes of that.
        if (QDBusConnectionInterface* names = bus.interface();
            names != nullptr && names->isServiceRegistered(automationBusName(clsid)))
            qCInfo(automationLog) << "class served by another process:" << clsid;
        else
            qCWarning(automationLog) << "class not registered:" << clsid << bus.lastError().message();
        // The path is unregistered only when this call registered it; a taken path belongs to its
        // holder.
        if (!pathTaken)
            bus.unregisterObject(path, QDBusConnection::UnregisterTree);
        delete object_;
        object_ = nullptr;
        return false;
    }
    // isRegistered depends on clsid_, so it is set only after both registrations succeeded.
    clsid_ = clsid;
    path_ = path;
    return true;
}

void AutomationServer::revokeClass() {
    if (!isRegistered())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(automationBusName(clsid_));
    bus.unregisterObject(path_, QDBusConnection::UnregisterTree);
    // deleteLater keeps the BusObject alive until control returns to the event loop, in case a
    // call it delivered is still running.
    object_->deleteLater();
    object_ = nullptr;
    clsid_.clear();
}

void AutomationServer::raise(const AutomationError& error) {
    // Outside a running member raisedError is null, and the error is dropped.
    if (raisedError)
        *raisedError = error;
}

void AutomationServer::raise(std::int32_t code, const QString& description) {
    // Outside a running member the subsystem is empty.
    raise(AutomationError(runningSubsystem ? *runningSubsystem : QString(), code, description));
}

QObject* AutomationServer::objectAt(const QString& path) const {
    // Paths have the form path_/id, with id 0 for the application object. "path_/7" gives the
    // object numbered 7, or null once it was destroyed, since the map holds QPointers.
    // "path_/abc", "path_/7/1" or path_ itself give null.
    const QString prefix = path_ + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return nullptr;
    bool ok = false;
    const quint64 id = path.mid(prefix.size()).toULongLong(&ok);
    if (!ok)
        return nullptr;
    // An id that was never handed out gives a default QPointer, which is null.
    return id == 0 ? application_ : objects_.value(id).data();
}

QString AutomationServer::pathOf(QObject* object) {
    if (object == application_)
        return path_ + QStringLiteral("/0");
    // A missing object gives 0, which means "no id yet", since ids start at 1 and 0 belongs to the
    // application.
    quint64 id = ids_.value(object);
    if (id == 0) {
        // Ids are never reused, so an old path held by a client cannot reach a newer object.
        id = nextId_++;
        objects_.insert(id, object);
        ids_.insert(object, id);
        // Both map entries go when the object dies. this is the context, so the connection ends
        // with the server.
        connect(object, &QObject::destroyed, this, [this, object, id] {
            objects_.remove(id);
            ids_.remove(object);
        });
    }
    return path_ + QLatin1Char('/') + QString::number(id);
}

void AutomationServer::noteClient(const QString& client) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Empty senders, calls from this process's own connection, and callers already known are not
    // counted.
    if (client.isEmpty() || client == bus.baseService() || clients_.contains(client))
        return;
    if (!clientWatcher_) {
        // One watcher serves all clients: it starts with no service, and each new caller's name is
        // added to it.
        clientWatcher_ =
            new QDBusServiceWatcher(QString(), bus, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(clientWatcher_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& gone) {
            clientWatcher_->removeWatchedService(gone);
            // The signal fires only when a tracked client leaves and it was the last one.
            if (clients_.remove(gone) && clients_.isEmpty())
                emit lastClientGone();
        });
    }
    clients_.insert(client);
    clientWatcher_->addWatchedService(client);
}

void AutomationServer::handleCall(const QDBusMessage& call, const QDBusConnection& connection) {
    // A copy, since send needs a non-const connection.
    QDBusConnection bus(connection);
    // Noted before validation, so even a rejected call counts its sender as a client.
    noteClient(call.service());
    const QVariantList arrived = call.arguments();
    const QString kind = call.member();
    const bool knownKind =
        kind == QLatin1String("Invoke") || kind == QLatin1String("Get") || kind == QLatin1String("Put");
    // A call without an interface is accepted. Otherwise the interface, kind, argument count of
    // two and a string member name must all match, or the reply is UnknownMethod.
    if ((!call.interface().isEmpty() && call.interface() != QLatin1String(automationInterface)) ||
        !knownKind || arrived.size() != 2 || arrived.at(0).metaType() != QMetaType::fromType<QString>()) {
        bus.send(call.createErrorReply(QDBusError::UnknownMethod, kind));
        return;
    }
    // The object behind the path may have been destroyed since the path was handed out.
    QObject* target = objectAt(call.path());
    if (!target) {
        bus.send(call.createErrorReply(wire::unknownObject, call.path()));
        return;
    }

    bool badReference = false;
    // A stale path still yields a QVariant holding a null pointer. The flag makes the whole call
    // fail instead of passing that null to the member.
    const PathToObject pathToObject = [this, &badReference](const QDBusObjectPath& path) {
        QObject* object = objectAt(path.path());
        badReference = badReference || !object;
        return QVariant::fromValue(object);
    };
    const QString member = arrived.at(0).toString();
    // For Put the decoded value is the value itself; for Invoke and Get it is the argument list.
    const QVariant decoded = fromWire(arrived.at(1), pathToObject);
    if (badReference) {
        bus.send(call.createErrorReply(wire::unknownObject, member));
        return;
    }

    // The member may open a modal box, during which this server may even be
    // deleted; from here on only copies and the guarded pointer are used.
    AutomationError raised;
    // The outer pointers are saved so a call served during a modal box gets its own error slot,
    // and the outer call's slot is restored afterwards.
    AutomationError* outerError = std::exchange(raisedError, &raised);
    const QString subsystem = subsystem_;
    const QString* outerSubsystem = std::exchange(runningSubsystem, &subsystem);
    // Lets objectToPath check after the member returns that the server still exists.
    QPointer<AutomationServer> self(this);
    MemberDispatch::Outcome outcome;
    if (kind == QLatin1String("Put"))
        outcome = MemberDispatch::put(target, member, decoded);
    else if (kind == QLatin1String("Get"))
        outcome = MemberDispatch::get(target, member, decoded.toList());
    else
        outcome = MemberDispatch::invoke(target, member, decoded.toList());
    // Restored right after dispatch, before any branch can return.
    raisedError = outerError;
    runningSubsystem = outerSubsystem;

    // A raised error wins over the dispatch outcome, even when the member also returned a value.
    if (!raised.isNull()) {
        // The description is the error's message; subsystem and code follow it.
        QDBusMessage reply = call.createErrorReply(wire::exception, raised.description());
        // setArguments replaces the arguments, leaving subsystem and code as the last two that the
        // client reads. The code goes as qlonglong, a D-Bus x.
        reply.setArguments({raised.subsystem(), qlonglong(raised.code())});
        bus.send(reply);
        return;
    }
    switch (outcome.failure) {
    case MemberDispatch::Failure::None:
        break;
    case MemberDispatch::Failure::UnknownName:
        bus.send(call.createErrorReply(wire::unknownName, member));
        return;
    case MemberDispatch::Failure::BadParamCount:
        bus.send(call.createErrorReply(wire::badParamCount, member));
        return;
    case MemberDispatch::Failure::TypeMismatch:
        bus.send(call.createErrorReply(wire::typeMismatch, member));
        return;
    }
    bool answersObject = false;
    // objectIn reports whether the value has an object type; a null object of that type becomes
    // empty instead of a reference.
    if (!MemberDispatch::objectIn(outcome.value, &answersObject) && answersObject)
        outcome.value = QVariant(); // no object: the client gets empty
    const ObjectToPath objectToPath = [&self](const QVariant& value) -> std::optional<QDBusObjectPath> {
        bool isObject = false;
        QObject* object = MemberDispatch::objectIn(value, &isObject);
        if (!isObject)
            return std::nullopt;
        // A null object inside an array, or a server deleted or revoked meanwhile, answers an
        // empty path, which makes toWire fail and the client get TypeMismatch.
        if (!object || !self || !self->isRegistered())
            return QDBusObjectPath();
        return QDBusObjectPath(self->pathOf(object));
    };
    const std::optional<QVariant> answer = toWire(outcome.value, objectToPath);
    if (!answer) {
        bus.send(call.createErrorReply(wire::typeMismatch, member));
        return;
    }
    // Wrapped so the answer matches the v out argument.
    bus.send(call.createReply(QVariant::fromValue(QDBusVariant(*answer))));
}

} // namespace tessarin::ipc
