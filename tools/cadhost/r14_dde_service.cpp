/*
 * Answers DDE for release 14 on the single SYSTEM topic, journaling each transaction and passing
 * requests and executes through the session's call gate before they act.
 */
#include "r14_dde_service.h"

#include "cad_session.h"

namespace tessarin::cadhost {

const QString R14DdeService::serviceName = QStringLiteral("autocad.r14.dde");
const QString R14DdeService::systemTopic = QStringLiteral("SYSTEM");

R14DdeService::R14DdeService(CadSession& session, QObject* parent)
    : DdeServer(serviceName, parent), session_(session) {
    addTopic(systemTopic);
}

QString R14DdeService::request(const QString& topic, const QString& item) {
    const QString line = QStringLiteral("DDE REQUEST %1 %2").arg(topic, Journal::quote(item));
    // A call the gate does not admit gets an empty answer, as does any item other than Topics,
    // which is matched without regard to case.
    if (session_.gate().admit(line, QStringLiteral("DDE"), QStringLiteral("Request")) !=
        CallGate::Outcome::Admitted)
        return {};
    return item.compare(QLatin1String("Topics"), Qt::CaseInsensitive) == 0 ? systemTopic : QString();
}

bool R14DdeService::poke(const QString& topic, const QString& item, const QString& data) {
    // A poke is written straight to the journal without the gate and is always refused.
    session_.journal().write(
        QStringLiteral("DDE POKE %1 %2 %3").arg(topic, Journal::quote(item), Journal::quote(data)));
    return false;
}

bool R14DdeService::execute(const QString& topic, const QString& command) {
    const QString line = QStringLiteral("DDE EXECUTE %1 %2").arg(topic, Journal::quote(command));
    if (session_.gate().admit(line, QStringLiteral("DDE"), QStringLiteral("Execute")) !=
        CallGate::Outcome::Admitted)
        return false;
    // The command is only queued here, so true means it was posted, not that it ran.
    session_.commands().post(session_.activeDocument(), command);
    return true;
}

} // namespace tessarin::cadhost
