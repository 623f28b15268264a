/*
 * Implements the gate: every call runs the before-call hook, is journaled, and is judged by the
 * failure injector by member name. The automation entries turn a failed or rejected verdict into a
 * raised client error; admit leaves that step to other transports.
 */
#include "call_gate.h"

#include "automation_errors.h"
#include "ipc/automation_server.h"

#include <QEventLoop>
#include <QTimer>
#include <cstdlib>
#include <utility>

namespace tessarin::cadhost {

bool CallGate::enterCall(const QString& object, const QString& member, const QVariantList& arguments) {
    return enterAutomation(
        QStringLiteral("CALL %1.%2%3").arg(object, member, Journal::argumentsText(arguments)), object,
        member);
}

bool CallGate::enterGet(const QString& object, const QString& member) {
    // A get that directly follows a put is that write's echo: the flag is cleared and the get is
    // admitted with no journal line and no verdict.
    if (std::exchange(echoPending_, false))
        return true;
    return enterAutomation(QStringLiteral("GET %1.%2").arg(object, member), object, member);
}

bool CallGate::enterPut(const QString& object, const QString& member, const QVariant& value) {
    const bool admitted = enterAutomation(
        QStringLiteral("PUT %1.%2(%3)").arg(object, member, Journal::valueText(value)), object, member);
    // The flag is set even when the put was refused, so the next get counts as its echo either
    // way.
    echoPending_ = true;
    return admitted;
}

bool CallGate::enterAutomation(const QString& line, const QString& object, const QString& member) {
    switch (admit(line, object, member)) {
    case Outcome::Admitted:
        return true;
    case Outcome::Failed:
        ipc::AutomationServer::raise(injectedError());
        return false;
    case Outcome::Rejected:
        ipc::AutomationServer::raise(callRejected());
        return false;
    }
    return false;
}

CallGate::Outcome CallGate::admit(const QString& line, const QString& subject, const QString& member) {
    // The hook runs before journaling, so lines written by queued commands come ahead of the call
    // that set them off.
    if (beforeCall_)
        beforeCall_();
    journal_.write(line);
    const QString where = subject + QLatin1Char('.') + member;
    switch (injector_.judge(member)) {
    case FailureInjector::Verdict::Exit:
        journal_.write(QStringLiteral("FAIL %1 exit").arg(where));
        // _Exit ends the process at once with code 3 and without unwinding, so the FAIL line is
        // the last one written.
        std::_Exit(3);
    case FailureInjector::Verdict::Busy:
        journal_.write(QStringLiteral("FAIL %1 busy").arg(where));
        return Outcome::Rejected;
    case FailureInjector::Verdict::Fail:
        journal_.write(QStringLiteral("FAIL %1 fail").arg(where));
        return Outcome::Failed;
    case FailureInjector::Verdict::Answer:
        break;
    }
    if (injector_.slowMilliseconds() > 0) {
        // A nested event loop delays the answer while timers and other events keep running.
        QEventLoop wait;
        QTimer::singleShot(injector_.slowMilliseconds(), &wait, &QEventLoop::quit);
        wait.exec();
    }
    return Outcome::Admitted;
}

} // namespace tessarin::cadhost
