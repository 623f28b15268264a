#pragma once
// The errors the stand-in answers, as the client's error handlers see them:
// errors of the subsystem "AutoCAD" for what AutoCAD itself refuses, and the
// client-side errors of a server that does not take the call.
#include "ipc/automation_error.h"

namespace tessarin::cadhost {

// An error that AutoCAD reports (a missing file, an unknown profile, ...).
ipc::AutomationError cadError(const QString& description);
// What "fail the next N calls" answers.
ipc::AutomationError injectedError();
// A busy server: the call was rejected (RPC_E_CALL_REJECTED).
ipc::AutomationError callRejected();
// A member that the running release does not have.
ipc::AutomationError unknownMember(const QString& member);

} // namespace tessarin::cadhost
