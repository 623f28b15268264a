#pragma once
// A local automation server: it makes one QObject (the application object)
// reachable on the session bus under a class id, and serves every public
// Q_INVOKABLE method and Q_PROPERTY of it by name, without a line per member.
// Member names compare without regard to case. A QObject that a member
// answers (also inside an array) goes to the client as a reference that it
// can call in turn; the server keeps no ownership of it, and a reference to an
// object that was deleted meanwhile gives the client an error.
//
// Members run on the GUI thread, inside the event loop; one may show a modal
// box before it answers, and other calls are served meanwhile. A member that
// wants the client to see an error calls raise() before it returns.
// The wire format is in automation_wire.h, the names in bus_names.h.
#include "automation_error.h"
#include "ipc/tessarin_ipc_export.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QDBusConnection;
class QDBusMessage;
class QDBusServiceWatcher;

namespace tessarin::ipc {

class BusObject;

class TESSARIN_IPC_EXPORT AutomationServer : public QObject {
    Q_OBJECT
public:
    // subsystem: what errors raised without one of their own carry ("AutoCAD").
    AutomationServer(QObject* application, QString subsystem, QObject* parent = nullptr);
    ~AutomationServer() override;

    // Makes the application object reachable under the class id; false when
    // another process serves that class already (or this one does).
    bool registerClass(const QString& clsid);
    void revokeClass();
    bool isRegistered() const { return !clsid_.isEmpty(); }

    // True when a user started the program, false when it was started for an
    // automation client: the command registered for the class carries
    // "/Automation" (or "-Automation"), which this process's command line is
    // searched for. The program may change the flag later.
    bool isInteractive() const { return interactive_; }
    void setInteractive(bool interactive) { interactive_ = interactive; }
    static bool isAutomationStart(const QStringList& arguments);

    // The processes that have called this server and are still on the bus.
    int clientCount() const { return int(clients_.size()); }

    // Makes the running member answer this error instead of its result.
    static void raise(const AutomationError& error);
    // The same with the subsystem of the server that runs the member.
    static void raise(std::int32_t code, const QString& description);

signals:
    // The last process that called this server has left the bus: a server
    // that was started for automation (not interactive) may end now.
    void lastClientGone();

private:
    void noteClient(const QString& client);
    void handleCall(const QDBusMessage& call, const QDBusConnection& connection);
    QObject* objectAt(const QString& path) const;
    QString pathOf(QObject* object);

    QObject* application_;
    QString subsystem_;
    bool interactive_;
    QString clsid_;
    QString path_;
    BusObject* object_ = nullptr;
    quint64 nextId_ = 1;
    QHash<quint64, QPointer<QObject>> objects_;
    QHash<QObject*, quint64> ids_;
    QSet<QString> clients_;
    QDBusServiceWatcher* clientWatcher_ = nullptr;
};

} // namespace tessarin::ipc
