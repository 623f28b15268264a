/*
 * Sends one command line to a release-14 CAD program over a fresh DDE conversation. A failure
 * becomes either a final break or an error for the handler in force.
 */
#include "cadlink/r14_command.h"

#include "base/cad_errors.h"
#include "cadlink/cad_retry.h"
#include "ipc/dde_client.h"

namespace tessarin::cadlink {

void executeOverR14Dde(const QString& command) {
    ipc::DdeClient client;
    client.setTimeout(callTimeoutMs());
    const QString service = QStringLiteral("autocad.r14.dde");
    // execute is tried only after connectTo has succeeded.
    bool sent = client.connectTo(service, QStringLiteral("SYSTEM")) && client.execute(command);
    const ipc::DdeClient::Status status = client.status();
    const QString reason = client.errorText();
    client.disconnectFrom();
    if (sent)
        return;
    // A refusal is thrown directly as a RecoveryBreak with its flag set and is not passed to
    // raiseError. Any other failure is reported as a lost connection.
    if (status == ipc::DdeClient::Status::Refused)
        throw base::RecoveryBreak{ipc::AutomationError(QStringLiteral("AutoCAD"),
                                                       ipc::AutomationError::ServerException, reason,
                                                       service),
                                  true};
    base::raiseError(ipc::AutomationError(ipc::AutomationError::clientSubsystem,
                                          ipc::AutomationError::Disconnected, reason, service));
}

} // namespace tessarin::cadlink
