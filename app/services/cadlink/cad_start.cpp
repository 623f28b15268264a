// ACADSTART, CHKOLEOPEN and what starts or attaches before a command.
#include "cadlink/cad_start.h"

#include "base/cad_errors.h"
#include "base/common_helpers.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_program_watch.h"
#include "cadlink/cad_retry.h"
#include "cadlink/link_settings.h"
#include "fennick/named_globals.h"
#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"
#include "win/event_wait.h"
#include "win/quit_request.h"

#include <QDir>

using tessarin::base::ACADERROR;
using tessarin::ipc::AutomationObject;

namespace tessarin::cadlink {

namespace {

// A release-14 program takes a longer support path only when it starts
// again; more restarts than this would not help.
constexpr int maximumRestarts = 2;

AutomationObject attachOrCreate(const QString& progId) {
    const tessarin::ipc::RegistryClassesRoot classesRoot;
    tessarin::ipc::AutomationClient client(classesRoot);
    const AutomationObject running = client.GetActiveObject(progId);
    return running.isNull() ? client.CreateObject(progId) : running;
}

void reportNoStart() {
    tessarin::gui::MessageService::instance().warning(
        QStringLiteral("Start von AutoCAD"),
        QStringLiteral("Ich konnte AutoCAD Map nicht starten\r\nBitte überprüfen Sie, ob AutoCAD Map korrekt "
                       "installiert ist und ohne Fehlermeldungen startet"));
}

// Reads the release text; one 30-second limit for all reads together.
bool readRelease() {
    const std::optional<QVariant> release = underRetryRule([] {
        const QVariant value = ACADVAR(QStringLiteral("ACADVER"));
        if (value.metaType().id() != QMetaType::QString || value.toString().trimmed().isEmpty())
            ACADERROR(tessarin::ipc::AutomationError::client(tessarin::ipc::AutomationError::TimedOut,
                                                             QStringLiteral("ACADVER")));
        return value;
    });
    if (!release)
        return false;
    cadLink().GCACADVER = release->toString();
    return true;
}

// A program that was told to quit may still hold its name on the bus for a
// moment; the next attempt must not attach to it.
void waitUntilGone() {
    for (int look = 0; look < 100 && CHKOLEOPEN(); ++look) {
        if (tessarin::win::sleepFor(50) == tessarin::win::WaitEnd::Quit)
            return;
    }
}

void forgetCadProgram() {
    cadLink().GOACAD = {};
    cadLink().cadProgramPresent = false;
}

enum class AttemptEnd { Done, Restart };

// A profile the CAD program would not take is not asked for again in this
// start; without it the support path stays as it is.
void reportProfileNotTaken(const QString& profile) {
    tessarin::gui::MessageService::instance().warning(
        QStringLiteral("AutoCAD-Profil"),
        QStringLiteral("AutoCAD Map hat das Profil \"") + profile +
            QStringLiteral(
                "\" nicht als aktuelles Profil übernommen.\r\nDer Supportpfad von AutoCAD Map wird "
                "nicht geprüft."));
}

AttemptEnd checkProfileAndPath(const QString& profile) {
    AttemptEnd end = AttemptEnd::Done;
    const tessarin::base::ScopedErrorHandler handler(ACADERROR);
    bool profileTaken = false;
    tessarin::base::recoveryBlock([&] { profileTaken = CHKACADPROFILE(profile); });
    if (!profileTaken) {
        // A program that left the bus has been reported already, and a
        // program about to end asks nothing more.
        if (cadLink().cadProgramPresent && !tessarin::win::QuitRequest::requested())
            reportProfileNotTaken(profile);
        return end;
    }
    tessarin::base::recoveryBlock([&] {
        ACADSETPROPERTY(CadProperty::VISIBLE, false);
        if (CHKACADSUPPORTPATH(tessarin::fennick::siblingFolder(QStringLiteral("SYS")),
                               QStringLiteral("Kardune Tessarin")) ||
            !isRelease14())
            return;
        ACADMETHOD(CadMethod::QUIT);
        end = AttemptEnd::Restart;
    });
    return end;
}

void attachLoop(const QString& profile) {
    const QString progId = cadProgId();
    for (int restarts = 0; !tessarin::win::QuitRequest::requested(); ++restarts) {
        cadLink().GOACAD = {};
        cadLink().GOACAD = attachOrCreate(progId);
        if (cadLink().GOACAD.isNull()) {
            forgetCadProgram();
            reportNoStart();
            return;
        }
        cadLink().cadProgramPresent = true;
        watchCadProgram();
        if (!readRelease()) {
            // It never answered: start-up goes on without it.
            forgetCadProgram();
            return;
        }
        if (checkProfileAndPath(profile) == AttemptEnd::Done || restarts == maximumRestarts)
            return;
        cadLink().GOACAD = {};
        tessarin::gui::MessageService::instance().information(
            QStringLiteral("AutoCAD Supportpfad"),
            QStringLiteral(
                "Die Änderungen im Supportpfad werden erst nach einem Neustart von AutoCAD Map "
                "wirksam.\r\nIch entferne jetzt AutoCAD Map aus dem Speicher und lade es dann neu."));
        waitOnClock(std::chrono::seconds(5));
        waitUntilGone();
    }
}

} // namespace

void ACADSTART() {
    tessarin::base::LOGGING(QStringLiteral("Starte AutoCAD... -Arbeitsverzeichnis: ") +
                            tessarin::fennick::programFolder() + QStringLiteral(" Aktuelles Verzeichnis: ") +
                            QDir::currentPath());
    const QString profile = wantedProfileName();
    if (isCadProfile(profile))
        markStartProfile(profile);
    tessarin::base::LOGGING(QStringLiteral("Aktuelles AutoCAD-Profil (vor AutoCAD-Start): ") + profile);
    if (cadProgramSwitchedOff())
        cadLink().cadProgramPresent = false;
    else
        attachLoop(profile);
    ACADSETPROPERTY(CadProperty::VISIBLE, false);
    ACADCMD(QStringLiteral("(vl-load-all \"tessarin.vlx\") "));
    ACADCMD(QStringLiteral("(C:MENUINIT) "));
    tessarin::fennick::SetGlobal(QStringLiteral("OACAD"), QVariant::fromValue(cadLink().GOACAD));
}

void ensureCadProgram() {
    // The link forgets its program when that leaves the bus, and only a
    // start takes one again: another that holds the name now is not the
    // link's until it is attached.
    if (!cadLink().cadProgramPresent || !CHKOLEOPEN())
        ACADSTART();
}

bool CHKOLEOPEN() {
    const tessarin::ipc::RegistryClassesRoot classesRoot;
    tessarin::ipc::AutomationClient client(classesRoot);
    return !client.GetActiveObject(cadProgId()).isNull();
}

} // namespace tessarin::cadlink
