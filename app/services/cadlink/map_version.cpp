// GETMAPVERSION: the CAD program puts its Map version into the user variable
// USERS1, which is read and then given its old text back.
#include "base/cad_errors.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_program_watch.h"
#include "cadlink/cad_quote.h"
#include "cadlink/cad_start.h"
#include "cadlink/cad_wait.h"

using tessarin::base::ACADERROR;

namespace tessarin::cadlink {

namespace {

QString textOrBreak(const QVariant& value) {
    if (value.metaType().id() != QMetaType::QString)
        ACADERROR(tessarin::ipc::AutomationError::client(tessarin::ipc::AutomationError::TypeMismatch,
                                                         QStringLiteral("USERS1")));
    return value.toString();
}

void sendOrBreak(const QString& command) {
    if (!sendCommand(command))
        ACADERROR(tessarin::ipc::AutomationError::client(tessarin::ipc::AutomationError::Disconnected,
                                                         QStringLiteral("SendCommand")));
}

} // namespace

QString GETMAPVERSION() {
    // The start asks this last of the CAD program: a program lost since it
    // was attached is reported here, once, as by any other call.
    if (!cadProgramReachable())
        return QStringLiteral("?");
    const tessarin::base::ScopedErrorHandler handler(ACADERROR);
    const RetryDeadline deadline;
    for (;;) {
        QString version;
        const bool answered = tessarin::base::recoveryBlock([&version] {
            const QString old = textOrBreak(ACADVAR(QStringLiteral("USERS1")));
            sendOrBreak(QStringLiteral("(setvar \"users1\" (map_version)) "));
            version = textOrBreak(ACADVAR(QStringLiteral("USERS1")));
            if (const std::optional<QString> quoted = quoteForCad(old))
                sendCommand(QStringLiteral("(setvar \"users1\" ") + *quoted + QStringLiteral(") "));
        });
        if (answered)
            return version;
        if (deadline.expired() || !cadLink().cadProgramPresent)
            return QStringLiteral("?");
        waitOnClock(pauseBetweenAttempts);
    }
}

} // namespace tessarin::cadlink
