#pragma once
// One DDE conversation: a client connects to a service and one of its topics,
// then requests, pokes and executes on that topic until it disconnects.
// Every call waits for the server's answer (the server may show a modal box
// first) in a local event loop without user input; a server that ends while
// a call runs gives the status ServerGone at once. Calls answer success or a
// value; status() and errorText() tell what went wrong, and clientError() is
// called for every failure.
#include "bus_call.h"
#include "ipc/tessarin_ipc_export.h"

#include <QDBusMessage>
#include <QString>

#include <array>
#include <optional>

namespace tessarin::ipc {

class TESSARIN_IPC_EXPORT DdeClient {
public:
    enum class Status {
        Ok,
        NotConnected, // no conversation open
        NoService,    // nobody serves the service
        NoTopic,      // the service has no such topic
        Refused,      // the server refused a poke or an execute
        TooLong,      // an item, data or command longer than ddeMaxTextLength
        ServerGone,   // the server ended during the call
        TimedOut,     // the server did not answer within the timeout
        Failed,       // any other failure of the bus
    };

    DdeClient() = default;
    virtual ~DdeClient() = default;
    DdeClient(const DdeClient&) = delete;
    DdeClient& operator=(const DdeClient&) = delete;

    // Opens the conversation; an open one is closed first.
    bool connectTo(const QString& service, const QString& topic);
    void disconnectFrom();
    bool isConnected() const { return connected_; }
    const QString& service() const { return service_; }
    // The topic as the server spells it once connected.
    const QString& topic() const { return topic_; }

    std::optional<QString> request(const QString& item);
    bool poke(const QString& item, const QString& data);
    bool execute(const QString& command);

    // Milliseconds a call may wait; noTimeout (the default) waits while the server lives.
    void setTimeout(int milliseconds) { timeout_ = milliseconds; }

    Status status() const { return status_; }
    // German text of the last failure; empty after a success.
    QString errorText() const;

protected:
    virtual void clientError(Status status);

private:
    enum class Member { Connect, Request, Poke, Execute };
    static constexpr std::size_t memberCount = 4;

    std::optional<QVariant> call(Member member, const QVariantList& arguments);
    // The call message of a member to the topic, made once per conversation
    // rather than for every call. Its copies share their arguments, which is
    // safe: a call's arguments are written out as it is sent.
    QDBusMessage callMessage(Member member);
    bool fail(Status status);

    QString service_;
    QString topic_;
    bool connected_ = false;
    QString busName_;
    QString path_;
    std::array<std::optional<QDBusMessage>, memberCount> messages_;
    int timeout_ = noTimeout;
    Status status_ = Status::Ok;
    QString busError_;
};

} // namespace tessarin::ipc
