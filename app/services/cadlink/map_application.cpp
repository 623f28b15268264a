/*
 * Drives a release-14 CAD program through two automation handles and a DDE side channel. INIT
 * creates the application object and keeps a second handle to the running program in running_,
 * which the module queries use. It then makes the wanted profile active and, once that profile
 * matches, sends the application's start-up commands; if the program keeps reporting another
 * profile, INIT quits it and starts it once more. Queries the automation lacks go through the
 * drawing variable USERS1: the old text is saved, a Lisp expression sent over DDE writes the
 * answer into it, the answer is read back, and the old text is written again.
 */
#include "cadlink/map_application.h"

#include "base/cad_errors.h"
#include "cadlink/cad_quote.h"
#include "cadlink/cad_retry.h"
#include "cadlink/r14_command.h"
#include "gui/message_service.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"
#include "win/upper_name.h"

using tessarin::base::OLEERROR;
using tessarin::ipc::AutomationObject;

namespace tessarin::cadlink {

namespace {

// A profile AutoCAD keeps reporting otherwise is asked this often before the
// program restarts once with the profile set.
constexpr int profileRounds = 3;

// startIt starts a new instance through CreateObject. Otherwise GetActiveObject takes the instance
// already registered as running.
AutomationObject automationObjectOf(const QString& progId, bool startIt) {
    const tessarin::ipc::RegistryClassesRoot classesRoot;
    tessarin::ipc::AutomationClient client(classesRoot);
    return startIt ? client.CreateObject(progId) : client.GetActiveObject(progId);
}

// A non-text value raises a type mismatch naming `what` to the handler in force. The toString
// result is returned only if that handler lets the call go on.
QString textOrBreak(const QVariant& value, const QString& what) {
    if (value.metaType().id() != QMetaType::QString)
        tessarin::base::raiseError(
            tessarin::ipc::AutomationError::client(tessarin::ipc::AutomationError::TypeMismatch, what));
    return value.toString();
}

// USERS1 of the active drawing, the mailbox of Lisp answers.
QString users1(const IACADAPPLICATION& application) {
    const std::optional<IACADDOCUMENT> document = application.ACTIVEDOCUMENT();
    if (!document) {
        tessarin::base::raiseError(tessarin::ipc::AutomationError::client(
            tessarin::ipc::AutomationError::TypeMismatch, QStringLiteral("ActiveDocument")));
        return {};
    }
    return textOrBreak(document->GETVARIABLE(QStringLiteral("USERS1")), QStringLiteral("USERS1"));
}

void restoreUsers1(const QString& old) {
    // When the old text cannot be quoted for Lisp, nothing is sent and USERS1 keeps the last
    // answer.
    if (const std::optional<QString> quoted = quoteForCad(old))
        executeOverR14Dde(QStringLiteral("(setvar \"users1\" ") + *quoted + QStringLiteral(") "));
}

} // namespace

// Surrounding blanks are ignored but letter case is not: " Tessarin " matches "Tessarin", while
// "tessarin" does not.
bool MAPAPPLICATION::profileMatches() const {
    // An empty wanted profile takes whatever profile AutoCAD has.
    return wantedProfile_.isEmpty() || activeProfile_.trimmed() == wantedProfile_.trimmed();
}

// Each round reads the active profile into activeProfile_ and then asks for the wanted one. A
// round whose read failed does not count: it waits a pause and tries again until the single
// deadline, started before the first round, runs out, which gives Failed. Three counted rounds
// without a match give OtherProfile.
MAPAPPLICATION::ProfileStep MAPAPPLICATION::makeProfileActive() {
    const RetryDeadline deadline;
    for (int round = 0; round < profileRounds;) {
        bool read = false;
        // recoveryBlock keeps an automation error inside the round, so read stays false.
        tessarin::base::recoveryBlock([&] {
            const std::optional<IACADPREFERENCES> preferences = PREFERENCES();
            if (!preferences)
                return;
            // The read comes before the write, so each round checks what the program took from the
            // previous round's request.
            activeProfile_ = preferences->ACTIVEPROFILE();
            if (!wantedProfile_.isEmpty())
                preferences->ACTIVEPROFILE(wantedProfile_);
            read = true;
        });
        if (read) {
            if (profileMatches())
                return ProfileStep::Matched;
            ++round;
        } else if (deadline.expired()) {
            return ProfileStep::Failed;
        } else {
            waitOnClock(pauseBetweenAttempts);
        }
    }
    return ProfileStep::OtherProfile;
}

void MAPAPPLICATION::sendStartupCommands(const QString& applicationName) {
    // Upper-casing makes the checks ignore case. A name holding ZORVATH gets the module load first
    // and then the same two Lisp calls that a TESSARIN name gets.
    const QString application = win::upperName(applicationName);
    if (application.contains(QLatin1String("ZORVATH")))
        EXECUTE(QStringLiteral("(ARXLOAD \"zorvath\") "));
    if (application.contains(QLatin1String("ZORVATH")) || application.contains(QLatin1String("TESSARIN"))) {
        EXECUTE(QStringLiteral("(load \"start\") "));
        EXECUTE(QStringLiteral("(s::startup) "));
    }
}

MAPAPPLICATION& MAPAPPLICATION::INIT(const QString& progId, const QString& wantedProfile,
                                     const QString& applicationName) {
    // An empty progId falls back to the default. An empty applicationName makes the wanted profile
    // the name that selects the start-up commands.
    const QString program = progId.isEmpty() ? QStringLiteral("autocad.application") : progId;
    const QString application = applicationName.isEmpty() ? wantedProfile : applicationName;
    wantedProfile_ = wantedProfile;
    // The loop runs at most twice, because the second pass returns whatever the profile step
    // gives.
    for (bool restarted = false;; restarted = true) {
        setAutomationObject(automationObjectOf(program, true));
        // When creation failed the object stays empty, and INIT returns without touching the
        // profile or sending commands.
        if (!isAttached())
            return *this;
        // The handler lasts for one pass and covers the handle lookup, the profile rounds, the
        // start-up commands and the quit.
        const tessarin::base::ScopedErrorHandler handler(OLEERROR);
        // running_ is fetched under this fixed ProgID whatever progId was given, and ISARX and
        // LOADARX go through it.
        running_ = automationObjectOf(QStringLiteral("AutoCAD.Application"), false);
        const ProfileStep step = makeProfileActive();
        if (step == ProfileStep::Matched)
            sendStartupCommands(application);
        // A profile AutoCAD takes only when it starts: one restart with it set.
        if (step != ProfileStep::OtherProfile || restarted)
            return *this;
        // Quitting clears the cached profile and running_, so the next pass starts from a new
        // instance.
        QUIT();
        tessarin::gui::MessageService::instance().information(
            QStringLiteral("Kardune"), QStringLiteral("Ich habe in AutoCAD das Profil '") + wantedProfile_ +
                                           QStringLiteral("'\r\nals aktuelles Benutzerprofil gesetzt!"));
    }
}

QVariant MAPAPPLICATION::QUIT() {
    activeProfile_.clear();
    running_ = {};
    return IACADAPPLICATION::QUIT();
}

QString MAPAPPLICATION::MAPVERSION() const {
    const tessarin::base::ScopedErrorHandler handler(OLEERROR);
    // If every attempt fails until the deadline, retryUntil returns no value and the version is
    // "?".
    const std::optional<QVariant> version = retryUntil(RetryDeadline(), [this] {
        const QString old = users1(*this);
        // map_version runs on the CAD side, and its result is written into USERS1 to be read back
        // as the answer.
        executeOverR14Dde(QStringLiteral("(setvar \"users1\" (map_version)) "));
        const QString answer = users1(*this);
        restoreUsers1(old);
        return QVariant(answer);
    });
    return version ? version->toString() : QStringLiteral("?");
}

MAPAPPLICATION& MAPAPPLICATION::SHOW() {
    // AutoCAD raises its own window; no window is searched by its title.
    if (!CAPTION().isEmpty())
        invoke(QStringLiteral("Raise"));
    return *this;
}

MAPAPPLICATION& MAPAPPLICATION::EXECUTE(const QString& command) {
    // The result of retryUntil is dropped. A refused command breaks the retry at once instead of
    // being sent again.
    retryUntil(RetryDeadline(), [&command] {
        executeOverR14Dde(command);
        return QVariant();
    });
    return *this;
}

bool MAPAPPLICATION::ISMENU(const QString& menuGroup) const {
    const std::optional<QString> quoted = quoteForCad(menuGroup);
    // A group name that cannot be quoted is never sent and counts as not loaded.
    if (!quoted)
        return false;
    bool found = false;
    // A failure anywhere inside the block leaves found false.
    tessarin::base::recoveryBlock([&] {
        const QString old = users1(*this);
        executeOverR14Dde(QStringLiteral("(setvar \"users1\" (menugroup ") + *quoted + QStringLiteral(")) "));
        // The group counts as loaded when the answer equals the name, with letter case ignored on
        // both sides.
        found = win::upperName(users1(*this)) == win::upperName(menuGroup);
        restoreUsers1(old);
    });
    return found;
}

bool MAPAPPLICATION::ISARX(const QString& name) const {
    const QString wanted = win::upperName(name);
    // The module list comes from running_, not from the object INIT created.
    const tessarin::ipc::AutomationResult listed = running_.invoke(QStringLiteral("ListArx"));
    if (!listed.ok()) {
        tessarin::base::raiseError(listed.error);
        return false;
    }
    for (const QVariant& module : listed.value.toList()) {
        if (win::upperName(module.toString()) == wanted)
            return true;
    }
    return false;
}

MAPAPPLICATION& MAPAPPLICATION::LOADARX(const QString& name) {
    const QString wanted = win::upperName(name);
    // The name is upper-cased before both the check and LoadArx, so a module already listed is not
    // loaded again and a new one is loaded under the upper-case spelling.
    if (!ISARX(wanted)) {
        const tessarin::ipc::AutomationResult loaded = running_.invoke(QStringLiteral("LoadArx"), {wanted});
        if (!loaded.ok())
            tessarin::base::raiseError(loaded.error);
    }
    return *this;
}

} // namespace tessarin::cadlink
