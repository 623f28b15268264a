#pragma once
// Failures the stand-in shows on request, so that tests can drive the
// client's retry rule against a real process:
//   fail     the next N calls (of one member only, when one is named) answer
//            an error of the subsystem "AutoCAD" (0x80004005, "Injizierter Fehler");
//   busy     for T seconds after the server came up, every call is rejected
//            with an error of the subsystem "OLE Automation Client"
//            (0x80010001, "Der Aufruf wurde vom Empfänger abgelehnt."), as a
//            server that cannot take calls yet is seen by its client;
//   slow     every call answers only after M milliseconds (other calls are
//            served meanwhile, as during a modal box);
//   exit     the process ends (exit code 3) in the middle of the Nth call (of
//            one member only, when one is named), without an answer.
// DDE transactions of the release-14 service count as calls of the member
// "Execute" or "Request". The decisions are made here; CallGate acts on them.
#include <QElapsedTimer>
#include <QString>
#include <optional>

namespace tessarin::cadhost {

struct FailurePlan {
    int failCalls = 0;
    QString failMember;     // empty: every member
    double busySeconds = 0; // 0: never busy
    int slowMilliseconds = 0;
    int exitInCall = 0; // 0: never
    QString exitMember; // empty: every member

    // "N" or "N:MEMBER", as options and environment give them; false when
    // the text is no such count.
    static bool parseCount(const QString& text, int& count, QString& member);
};

class FailureInjector {
public:
    enum class Verdict { Answer, Fail, Busy, Exit };

    explicit FailureInjector(FailurePlan plan = {});

    // Starts the busy time; called when the server is reachable.
    void start();
    // What to do with the next call of that member.
    Verdict judge(const QString& member);
    int slowMilliseconds() const { return plan_.slowMilliseconds; }

private:
    static bool matches(const QString& wanted, const QString& member);

    FailurePlan plan_;
    QElapsedTimer sinceStart_;
    int exitCountdown_ = 0;
};

} // namespace tessarin::cadhost
