/*
 * Tracks whether the attached CAD program still holds its name on the session bus. watchCadProgram
 * points one shared service watcher at the GOACAD service. When that name unregisters, nameLeft
 * marks the link absent and lost. cadProgramReachable reports a loss once with a warning box and
 * answers false until a program is attached again. cadProgramQuit stops the watch and clears both
 * flags, so a requested quit is never reported.
 */
#include "cadlink/cad_program_watch.h"

#include "base/app_log.h"
#include "cadlink/cad_link_state.h"
#include "gui/message_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QPointer>

namespace tessarin::cadlink {
namespace {

// QPointer turns null if the watcher is destroyed, which makes watchName create a new one.
QPointer<QDBusServiceWatcher>& nameWatcher() {
    static QPointer<QDBusServiceWatcher> watcher;
    return watcher;
}

void nameLeft(const QString& name) {
    CadLinkState& link = cadLink();
    // Notices for other names, or arriving when no program is attached, change nothing.
    if (!link.cadProgramPresent || link.GOACAD.service() != name)
        return;
    // The notice that an earlier program of the same name left may arrive
    // after the link took the next one, which holds the name now.
    const QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    if (bus && bus->isServiceRegistered(name))
        return;
    qCWarning(base::cadLinkLog) << "the CAD program left the bus:" << name;
    link.cadProgramPresent = false;
    link.cadProgramLost = true;
}

void watchName(const QString& name) {
    if (!nameWatcher()) {
        // The watcher lives as long as the application.
        nameWatcher() = new QDBusServiceWatcher(QString(), QDBusConnection::sessionBus(),
                                                QDBusServiceWatcher::WatchForUnregistration,
                                                QCoreApplication::instance());
        QObject::connect(nameWatcher(), &QDBusServiceWatcher::serviceUnregistered, nameLeft);
    }
    // An empty service name watches nothing at all.
    nameWatcher()->setWatchedServices(name.isEmpty() ? QStringList() : QStringList{name});
}

} // namespace

void watchCadProgram() {
    // A new program starts with no pending loss from the one before.
    cadLink().cadProgramLost = false;
    watchName(cadLink().GOACAD.service());
}

void cadProgramQuit() {
    watchName(QString());
    cadLink().cadProgramPresent = false;
    cadLink().cadProgramLost = false;
}

bool cadProgramReachable() {
    CadLinkState& link = cadLink();
    if (link.cadProgramPresent)
        return true;
    if (link.cadProgramLost) {
        // Cleared before the box, so each loss is reported once and later calls give up silently.
        link.cadProgramLost = false;
        gui::MessageService::instance().warning(
            QStringLiteral("Verbindung zu AutoCAD"),
            QStringLiteral("AutoCAD Map ist nicht mehr erreichbar, das Programm wurde beendet.\r\n"
                           "Ich arbeite ohne AutoCAD Map weiter."));
    }
    return false;
}

} // namespace tessarin::cadlink
