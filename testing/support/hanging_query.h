#pragma once
// A stand-in for a desktop query that never answers (a hanging xdg-mime): a
// script of the real program's name in a folder put first on PATH for the
// test's life. It starts a child of its own, notes its own and the child's
// process ids, and sleeps. The test learns the query's processes from what
// the script noted, and asks whether any of them still runs.
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace tessarin::testing {

class HangingQuery {
public:
    explicit HangingQuery(const QString& program = QStringLiteral("xdg-mime"));
    // PATH as it was; whatever of the query still runs is killed.
    ~HangingQuery();
    HangingQuery(const HangingQuery&) = delete;
    HangingQuery& operator=(const HangingQuery&) = delete;

    // Waits, with the event loop running, until the script has noted its
    // processes; false when the script ended without (the test's time limit
    // bounds the wait otherwise).
    bool started();
    // The script's and its child's process ids, once started.
    QList<pid_t> processes() const;
    // Whether one of them still runs. A process that ended runs no more,
    // also while nobody has reaped it yet, and its id may be taken again by
    // another process, which is not the query's.
    bool anyRunning() const;
    // Waits, with the event loop running, until none runs.
    bool allEnded() const;

private:
    struct Process {
        pid_t pid = 0;
        QByteArray startTime; // as /proc gives it, which tells a new process of the same id
    };
    static QByteArray startTimeOf(pid_t pid);
    static bool runs(const Process& process);

    QTemporaryDir dir_;
    QByteArray savedPath_;
    QList<Process> processes_;
};

} // namespace tessarin::testing
