/*
 * Runs the client side of a DDE conversation over the session bus. connectTo computes the bus name
 * and topic path and sends Connect. request, poke and execute then go through call(), which fails
 * with NotConnected until connectTo has succeeded. call() checks text lengths, reuses the cached
 * call message of each member and waits for the reply with timeout_. It then maps D-Bus error
 * names to a Status. Every failure passes through fail(), which records the status for errorText()
 * and calls the virtual clientError().
 */
#include "dde_client.h"

#include "bus_names.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace tessarin::ipc {

bool DdeClient::connectTo(const QString& service, const QString& topic) {
    // Clears the cached messages too, since they carry the previous bus name and path.
    disconnectFrom();
    service_ = service;
    topic_ = topic;
    busName_ = ddeBusName(service);
    // An empty service fails here without a bus call.
    if (service.isEmpty() || !fitsBusName(busName_))
        return fail(Status::NoService);
    if (topic.isEmpty())
        return fail(Status::NoTopic);
    path_ = ddeTopicPath(service_, topic_);
    // Set before the call because call() refuses to send otherwise.
    connected_ = true;
    const std::optional<QVariant> answer = call(Member::Connect, {});
    if (!answer) {
        // call() clears the flag itself only for NoService, NoTopic and ServerGone; other failures
        // of Connect are reset here.
        connected_ = false;
        return false;
    }
    // The server's spelling of the topic names the same path.
    topic_ = answer->toString();
    return true;
}

void DdeClient::disconnectFrom() {
    connected_ = false;
    messages_.fill(std::nullopt);
}

std::optional<QString> DdeClient::request(const QString& item) {
    const std::optional<QVariant> answer = call(Member::Request, {item});
    if (!answer)
        return std::nullopt;
    return answer->toString();
}

bool DdeClient::poke(const QString& item, const QString& data) {
    const std::optional<QVariant> answer = call(Member::Poke, {item, data});
    // A reply of false becomes Refused. fail() returns false, so the whole expression is false.
    // After a bus failure, call() has already set the status.
    return answer && (answer->toBool() || fail(Status::Refused));
}

bool DdeClient::execute(const QString& command) {
    const std::optional<QVariant> answer = call(Member::Execute, {command});
    return answer && (answer->toBool() || fail(Status::Refused));
}

QDBusMessage DdeClient::callMessage(Member member) {
    static const QString names[memberCount] = {QStringLiteral("Connect"), QStringLiteral("Request"),
                                               QStringLiteral("Poke"), QStringLiteral("Execute")};
    // A reference into messages_, so the message is built once per member and dropped again by
    // disconnectFrom.
    std::optional<QDBusMessage>& kept = messages_[std::size_t(member)];
    if (!kept) {
        kept = QDBusMessage::createMethodCall(busName_, path_, QLatin1String(ddeInterface),
                                              names[std::size_t(member)]);
        // The bus is not asked to start the service, so a missing server gives an error reply
        // rather than an activation attempt.
        kept->setAutoStartService(false);
    }
    return *kept;
}

std::optional<QVariant> DdeClient::call(Member member, const QVariantList& arguments) {
    if (!connected_) {
        fail(Status::NotConnected);
        return std::nullopt;
    }
    // Checked before sending so an oversized text never goes onto the bus; the server checks again
    // and answers org.tessarin.Dde.TooLong.
    for (const QVariant& argument : arguments)
        if (argument.toString().size() > ddeMaxTextLength) {
            fail(Status::TooLong);
            return std::nullopt;
        }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage message = callMessage(member);
    // Sets the arguments on this copy for this call only.
    message.setArguments(arguments);
    const QDBusMessage reply = callAndWait(bus, message, timeout_);
    // Success needs a reply with exactly one argument; any other reply ends as Failed with the
    // reply's error message.
    if (reply.type() == QDBusMessage::ReplyMessage && reply.arguments().size() == 1) {
        status_ = Status::Ok;
        busError_.clear();
        return reply.arguments().first();
    }
    busError_ = reply.errorMessage();
    const QString name = reply.errorName();
    Status status = Status::Failed;
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        status = Status::NoService;
    } else if (name == QLatin1String("org.tessarin.Dde.UnknownTopic") ||
               name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject")) {
        status = Status::NoTopic;
    } else if (name == QLatin1String("org.tessarin.Dde.TooLong")) {
        status = Status::TooLong;
    } else if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
               name == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
        // The bus says NoReply both when the server left and when time ran out.
        const bool alive = bus.interface() && bus.interface()->isServiceRegistered(busName_).value();
        status = alive ? Status::TimedOut : Status::ServerGone;
    }
    // The conversation ends only when the service or topic is gone.
    if (status == Status::NoService || status == Status::NoTopic || status == Status::ServerGone)
        connected_ = false;
    fail(status);
    return std::nullopt;
}

// Returns false so it can end a boolean expression, as in poke and execute.
bool DdeClient::fail(Status status) {
    status_ = status;
    clientError(status);
    return false;
}

// Does nothing by default; a subclass overrides it to react to each failure.
void DdeClient::clientError(Status) {}

QString DdeClient::errorText() const {
    switch (status_) {
    case Status::Ok:
        return {};
    case Status::NotConnected:
        return QStringLiteral("Es besteht keine DDE-Verbindung.");
    case Status::NoService:
        return QStringLiteral("Der DDE-Dienst \"%1\" ist nicht erreichbar.").arg(service_);
    case Status::NoTopic:
        return QStringLiteral("Der DDE-Dienst \"%1\" kennt das Thema \"%2\" nicht.").arg(service_, topic_);
    case Status::Refused:
        return QStringLiteral("Der DDE-Dienst \"%1\" hat die Anweisung abgelehnt.").arg(service_);
    case Status::TooLong:
        return QStringLiteral("Die DDE-Nachricht an \"%1\" ist zu lang (höchstens %2 Zeichen).")
            .arg(service_)
            .arg(ddeMaxTextLength);
    case Status::ServerGone:
        return QStringLiteral("Der DDE-Dienst \"%1\" wurde während der Anfrage beendet.").arg(service_);
    case Status::TimedOut:
        return QStringLiteral("Der DDE-Dienst \"%1\" hat nicht rechtzeitig geantwortet.").arg(service_);
    case Status::Failed:
        break;
    }
    // Failed and any other status fall through to the bus's own error message.
    return QStringLiteral("DDE-Fehler bei \"%1\": %2").arg(service_, busError_);
}

} // namespace tessarin::ipc
