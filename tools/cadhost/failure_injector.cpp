/*
 * Decides for each incoming call whether to answer, fail, reject as busy or end the process,
 * following a FailurePlan. judge uses up the exit countdown and the fail count as matching calls
 * arrive, so verdicts depend on the order of calls.
 */
#include "failure_injector.h"

namespace tessarin::cadhost {

bool FailurePlan::parseCount(const QString& text, int& count, QString& member) {
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool ok = false;
    // left(-1) is the whole text, so "3" and "3:Open" both parse to 3; a negative or non-numeric
    // count is refused.
    const int value = text.left(colon).trimmed().toInt(&ok);
    if (!ok || value < 0)
        return false;
    count = value;
    member = colon < 0 ? QString() : text.mid(colon + 1).trimmed();
    return true;
}

FailureInjector::FailureInjector(FailurePlan plan)
    : plan_(std::move(plan)), exitCountdown_(plan_.exitInCall) {}

void FailureInjector::start() {
    sinceStart_.start();
}

bool FailureInjector::matches(const QString& wanted, const QString& member) {
    return wanted.isEmpty() || wanted.compare(member, Qt::CaseInsensitive) == 0;
}

FailureInjector::Verdict FailureInjector::judge(const QString& member) {
    // Exit is checked first, so a countdown reaching zero wins over busy and fail; only calls of
    // the named member count down.
    if (exitCountdown_ > 0 && matches(plan_.exitMember, member) && --exitCountdown_ == 0)
        return Verdict::Exit;
    // Until start runs the timer is invalid, so every call is busy from then until busySeconds
    // after start; busy calls do not use up failCalls.
    if (plan_.busySeconds > 0 && (!sinceStart_.isValid() || sinceStart_.elapsed() < plan_.busySeconds * 1000))
        return Verdict::Busy;
    if (plan_.failCalls > 0 && matches(plan_.failMember, member)) {
        --plan_.failCalls;
        return Verdict::Fail;
    }
    return Verdict::Answer;
}

} // namespace tessarin::cadhost
