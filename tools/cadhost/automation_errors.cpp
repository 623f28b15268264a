#include "automation_errors.h"

namespace tessarin::cadhost {

namespace {

const QString cadSubsystem = QStringLiteral("AutoCAD");
constexpr std::int32_t unspecifiedFailure = std::int32_t(0x80004005); // E_FAIL
constexpr std::int32_t rejected = std::int32_t(0x80010001);           // RPC_E_CALL_REJECTED

} // namespace

ipc::AutomationError cadError(const QString& description) {
    // Every cadError carries the same code, so clients can tell them apart only by the
    // description.
    return ipc::AutomationError(cadSubsystem, unspecifiedFailure, description);
}

ipc::AutomationError injectedError() {
    return cadError(QStringLiteral("Injizierter Fehler"));
}

ipc::AutomationError callRejected() {
    return ipc::AutomationError(ipc::AutomationError::clientSubsystem, rejected,
                                QStringLiteral("Der Aufruf wurde vom Empfänger abgelehnt."));
}

ipc::AutomationError unknownMember(const QString& member) {
    return ipc::AutomationError::client(ipc::AutomationError::UnknownName, member);
}

} // namespace tessarin::cadhost
