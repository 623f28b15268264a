#pragma once
// A DDE service on the session bus: it registers the service name, holds the
// topics clients may connect to, and hands each request, poke and execute to
// a virtual handler. Service and topic names compare without regard to case
// (fixed Windows-1252 map); items and commands reach the handlers as sent.
//
// A handler may show a modal box or run a nested event loop before it
// answers: the answer goes out when the handler returns, and meanwhile the
// server keeps taking other calls. The server may even be deleted meanwhile
// (its window closed): the answer still goes out, and the handler must not
// touch the server after its box unless a QPointer says it is still there.
// The D-Bus mapping is in bus_names.h.
#include "ipc/tessarin_ipc_export.h"
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QDBusConnection;
class QDBusMessage;

namespace tessarin::ipc {

class BusObject;

class TESSARIN_IPC_EXPORT DdeServer : public QObject {
    Q_OBJECT
public:
    // Registers the service; isRegistered() tells whether that succeeded (it
    // fails for an empty or overlong name and when the service runs already).
    explicit DdeServer(const QString& service, QObject* parent = nullptr);
    ~DdeServer() override;

    const QString& service() const { return service_; }
    bool isRegistered() const { return registered_; }
    // Gives the service up at once, before the server itself goes: calls
    // that arrive afterwards find no service, and another server may take
    // the name. A call being handled still gets its answer.
    void withdraw();

    // Adding a topic that exists already keeps it (under its first spelling).
    void addTopic(const QString& topic);
    void removeTopic(const QString& topic);
    bool hasTopic(const QString& topic) const;
    QStringList topics() const;

protected:
    // The topic is passed as the server added it, the item as the client sent it.
    virtual QString request(const QString& topic, const QString& item);
    virtual bool poke(const QString& topic, const QString& item, const QString& data);
    virtual bool execute(const QString& topic, const QString& command);

private:
    void handleCall(const QDBusMessage& call, const QDBusConnection& connection);

    QString service_;
    QString busName_;
    QString path_;
    bool registered_ = false;
    QMap<QString, QString> topics_; // escaped name -> name as added
    BusObject* object_ = nullptr;
};

} // namespace tessarin::ipc
