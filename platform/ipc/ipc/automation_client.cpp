/*
 * Resolves a ProgID to a class id through the classes root. From that class id it derives a
 * session-bus name and an object path. Both public calls clear lastError first. Every failure
 * passes through fail, which records the error and returns a default object. CreateObject reuses a
 * running server, or starts the registered command detached and then waits for its bus name.
 */
#include "automation_client.h"

#include "bus_names.h"
#include "classes_root.h"
#include "win/event_wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QProcess>

namespace tessarin::ipc {

namespace {

// False when the session bus has no interface. Otherwise it asks the bus daemon whether the name
// currently has an owner and waits for that answer.
bool isRunning(const QString& busName) {
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    return bus && bus->isServiceRegistered(busName).value();
}

} // namespace

AutomationClient::AutomationClient(const ClassesRoot& classesRoot) : classesRoot_(classesRoot) {}

std::optional<QString> AutomationClient::classIdOf(const QString& progId) const {
    // "CurVer" leads from a version-independent ProgID to the current one;
    // a few steps at most, so that a loop in the registry cannot hang us.
    QString current = progId;
    for (int step = 0; step < 8; ++step) {
        const std::optional<QString> next = classesRoot_.defaultValue(current + QStringLiteral("\\CurVer"));
        // Stops when there is no CurVer, when it is empty, or when it names the current ProgID
        // again ignoring case. For example, "App.Doc\CurVer" = "app.doc" ends the walk at once.
        if (!next || next->isEmpty() || next->compare(current, Qt::CaseInsensitive) == 0)
            break;
        // A CurVer target without its own CLSID key is not followed, so the last ProgID that had
        // one is used.
        if (!classesRoot_.defaultValue(*next + QStringLiteral("\\CLSID")))
            break;
        current = *next;
    }
    std::optional<QString> clsid = classesRoot_.defaultValue(current + QStringLiteral("\\CLSID"));
    // A CLSID of blanks counts as none. The returned id is trimmed, so the bus name and path are
    // built without surrounding spaces.
    if (!clsid || clsid->trimmed().isEmpty())
        return std::nullopt;
    return clsid->trimmed();
}

AutomationObject AutomationClient::attach(const QString& clsid) const {
    // The object path is the class path with "/0" appended, on the bus name derived from the same
    // class id.
    return AutomationObject(automationBusName(clsid), automationClassPath(clsid) + QStringLiteral("/0"));
}

// The ProgID goes into both the error's text and its operation.
AutomationObject AutomationClient::fail(AutomationError::Code code, const QString& progId) {
    lastError_ = AutomationError::client(code, progId);
    return {};
}

AutomationObject AutomationClient::GetActiveObject(const QString& progId) {
    lastError_ = {};
    const std::optional<QString> clsid = classIdOf(progId);
    if (!clsid)
        return fail(AutomationError::InvalidClassString, progId);
    // A class id whose derived bus name is not a valid bus name is reported as NotRunning, without
    // asking the bus.
    if (!fitsBusName(automationBusName(*clsid)) || !isRunning(automationBusName(*clsid)))
        return fail(AutomationError::NotRunning, progId);
    return attach(*clsid);
}

AutomationObject AutomationClient::CreateObject(const QString& progId) {
    lastError_ = {};
    const std::optional<QString> clsid = classIdOf(progId);
    if (!clsid)
        return fail(AutomationError::InvalidClassString, progId);
    const QString busName = automationBusName(*clsid);
    // In CreateObject the same case counts as ClassNotRegistered instead.
    if (!fitsBusName(busName))
        return fail(AutomationError::ClassNotRegistered, progId);
    if (isRunning(busName))
        return attach(*clsid);

    const std::optional<QString> command =
        classesRoot_.defaultValue(QStringLiteral("CLSID\\") + *clsid + QStringLiteral("\\LocalServer32"));
    // A missing LocalServer32 value, or one that splits into nothing, is ClassNotRegistered. The
    // first word is the program and the rest are its arguments.
    QStringList arguments = command ? QProcess::splitCommand(*command) : QStringList();
    if (arguments.isEmpty())
        return fail(AutomationError::ClassNotRegistered, progId);
    const QString program = arguments.takeFirst();

    // Watch before starting, so that a quick server is not missed.
    bool registered = false;
    QDBusServiceWatcher watcher(busName, QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForRegistration);
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceRegistered, [&registered] { registered = true; });
    // Like a server that COM starts, it gets no console: nothing of ours.
    QProcess server;
    server.setProgram(program);
    server.setArguments(arguments);
    server.setStandardInputFile(QProcess::nullDevice());
    server.setStandardOutputFile(QProcess::nullDevice());
    server.setStandardErrorFile(QProcess::nullDevice());
    // Detached, so the server keeps running after this QProcess is destroyed on return.
    if (!server.startDetached())
        return fail(AutomationError::ServerExecFailure, progId);
    // Waits for the watcher's flag up to startTimeout_ milliseconds. Afterwards the bus is asked
    // again, so a timeout gives ServerExecFailure.
    if (!isRunning(busName))
        win::waitUntil([&registered] { return registered; }, QDeadlineTimer(startTimeout_));
    if (!isRunning(busName))
        return fail(AutomationError::ServerExecFailure, progId);
    return attach(*clsid);
}

} // namespace tessarin::ipc
