/*
 * Serves a DDE service on the bus. The constructor registers a BusObject at the service path with
 * SubPath, so calls to the topic paths below it reach handleCall; it then claims the bus name.
 * handleCall finds the topic from the path remainder in topics_, which is keyed by escaped name so
 * that topics match without regard to case. It then checks the interface, text lengths, member and
 * argument types. Next it calls the virtual request, poke or execute and sends the reply on the
 * connection the call came from. withdraw undoes the registration once; the destructor calls it.
 */
#include "dde_server.h"

#include "bus_names.h"
#include "bus_object.h"
#include "ipc_log.h"
#include "server_connection.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPointer>

#include <algorithm>

namespace tessarin::ipc {

namespace {

// Handed to the BusObject, which answers introspection of any path with it.
const QString introspectionXml = QStringLiteral(R"(  <interface name="org.tessarin.Dde">
    <method name="Connect"><arg name="topic" type="s" direction="out"/></method>
    <method name="Request"><arg name="item" type="s" direction="in"/><arg name="data" type="s" direction="out"/></method>
    <method name="Poke"><arg name="item" type="s" direction="in"/><arg name="data" type="s" direction="in"/><arg name="accepted" type="b" direction="out"/></method>
    <method name="Execute"><arg name="command" type="s" direction="in"/><arg name="accepted" type="b" direction="out"/></method>
  </interface>
)");

// Needs the exact count, and every argument must be a string; another D-Bus type makes the call an
// unknown method.
bool argumentsAreTexts(const QDBusMessage& call, int count) {
    const QVariantList args = call.arguments();
    if (args.size() != count)
        return false;
    for (const QVariant& arg : args)
        if (arg.metaType() != QMetaType::fromType<QString>())
            return false;
    return true;
}

// Length is counted in QString characters, the same measure the client checks.
bool argumentsFitLimit(const QDBusMessage& call) {
    const QVariantList args = call.arguments();
    return std::all_of(args.begin(), args.end(),
                       [](const QVariant& arg) { return arg.toString().size() <= ddeMaxTextLength; });
}

} // namespace

DdeServer::DdeServer(const QString& service, QObject* parent)
    : QObject(parent), service_(service), busName_(ddeBusName(service)), path_(ddeServicePath(service)) {
    // No registration: registered_ stays false and no object is made.
    if (service.isEmpty() || !fitsBusName(busName_))
        return;
    QDBusConnection bus = serverConnection();
    // The object is a child of this server and goes with it; its handler reaches the server
    // through the captured this.
    object_ = new BusObject(
        [this](const QDBusMessage& call, const QDBusConnection& connection) { handleCall(call, connection); },
        introspectionXml, this);
    // The object is registered before the name is claimed, so a client that sees the name finds
    // the object.
    if (!bus.registerVirtualObject(path_, object_, QDBusConnection::SubPath)) {
        qCWarning(ddeLog) << "object path taken:" << path_;
        return;
    }
    if (!bus.registerService(busName_)) {
        qCWarning(ddeLog) << "service not registered:" << service << bus.lastError().message();
        // Releases the path when the name is taken, so the server holds nothing on the bus.
        bus.unregisterObject(path_, QDBusConnection::UnregisterTree);
        return;
    }
    registered_ = true;
}

DdeServer::~DdeServer() {
    withdraw();
}

void DdeServer::withdraw() {
    if (!registered_)
        return;
    // Cleared first, so a second withdraw or the destructor does nothing more.
    registered_ = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(busName_);
    bus.unregisterObject(path_, QDBusConnection::UnregisterTree);
}

void DdeServer::addTopic(const QString& topic) {
    // An empty topic escapes to an empty key and is not added, so an empty key never matches a
    // call.
    const QString key = escapeBusElement(topic);
    if (!key.isEmpty() && !topics_.contains(key))
        topics_.insert(key, topic);
}

void DdeServer::removeTopic(const QString& topic) {
    topics_.remove(escapeBusElement(topic));
}

bool DdeServer::hasTopic(const QString& topic) const {
    return topics_.contains(escapeBusElement(topic));
}

QStringList DdeServer::topics() const {
    // In the order of the escaped keys, as QMap sorts them.
    return topics_.values();
}

// The defaults answer empty data and refuse pokes and executes.
QString DdeServer::request(const QString&, const QString&) {
    return {};
}

bool DdeServer::poke(const QString&, const QString&, const QString&) {
    return false;
}

bool DdeServer::execute(const QString&, const QString&) {
    return false;
}

void DdeServer::handleCall(const QDBusMessage& call, const QDBusConnection& connection) {
    QDBusConnection bus(connection);
    const QString prefix = path_ + QLatin1Char('/');
    // For /dde/SVC/SYSTEM the key is "SYSTEM". A call to the service path itself gives an empty
    // key, and a deeper path keeps its "/", so neither matches a topic.
    const QString key = call.path().startsWith(prefix) ? call.path().mid(prefix.size()) : QString();
    const auto topic = topics_.constFind(key);
    if (topic == topics_.constEnd()) {
        bus.send(call.createErrorReply(QStringLiteral("org.tessarin.Dde.UnknownTopic"),
                                       QStringLiteral("Unbekanntes Thema")));
        return;
    }
    // A call without an interface is taken as a call to the DDE interface.
    if (!call.interface().isEmpty() && call.interface() != QLatin1String(ddeInterface)) {
        bus.send(call.createErrorReply(QDBusError::UnknownInterface, call.interface()));
        return;
    }
    if (!argumentsFitLimit(call)) {
        qCWarning(ddeLog) << "call refused, text too long:" << service_ << topic.value() << call.member();
        bus.send(call.createErrorReply(QStringLiteral("org.tessarin.Dde.TooLong"),
                                       QStringLiteral("Die DDE-Nachricht ist zu lang")));
        return;
    }
    // Copies: a handler that opens a modal box may see this server deleted
    // before it returns; the answer still goes out.
    const QString topicName = *topic;
    const QString member = call.member();
    QVariant answer;
    // Connect takes no arguments and answers the topic as the server added it.
    if (member == QLatin1String("Connect") && argumentsAreTexts(call, 0)) {
        answer = topicName;
    } else if (member == QLatin1String("Request") && argumentsAreTexts(call, 1)) {
        answer = request(topicName, call.arguments().at(0).toString());
    } else if (member == QLatin1String("Poke") && argumentsAreTexts(call, 2)) {
        answer = poke(topicName, call.arguments().at(0).toString(), call.arguments().at(1).toString());
    } else if (member == QLatin1String("Execute") && argumentsAreTexts(call, 1)) {
        answer = execute(topicName, call.arguments().at(0).toString());
    } else {
        bus.send(call.createErrorReply(QDBusError::UnknownMethod, member));
        return;
    }
    // Goes out on the copy of the connection, even if the server was deleted during the handler.
    bus.send(call.createReply(answer));
}

} // namespace tessarin::ipc
