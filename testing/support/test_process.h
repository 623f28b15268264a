#pragma once
// A helper program of the tests, started from the build's bin folder and
// ended with the test. It reads the program's output line by line, so a test
// can wait for a line ("ready") or run an action when one appears.
#include <QProcess>
#include <QStringList>
#include <functional>

namespace tessarin::testing {

class TestProcess {
public:
    TestProcess(const QString& program, const QStringList& arguments);
    ~TestProcess();

    // Waits (in an event loop) for a line of output: false once the program
    // ended without it. However long a busy machine takes, the test's time
    // limit bounds the wait.
    bool waitForLine(const QString& line);
    // Runs the action once, from the event loop, when the line appears.
    void onLine(const QString& line, std::function<void()> action);
    void kill();
    QProcess& process() { return process_; }

private:
    void readLines();

    QProcess process_;
    QStringList lines_;
    QString pendingLine_;
    std::function<void()> pendingAction_;
};

// The full path of a program built beside the tests.
QString binPath(const QString& program);

// A program built beside the tests, run to its end.
struct ProgramRun {
    int exitCode = -1; // -1 when it crashed or did not end in time
    QString out;
    QString err;
};
ProgramRun runProgram(const QString& program, const QStringList& arguments);

// A program (a full path) run to its end while this process keeps serving:
// the event loop runs meanwhile, so the program's calls to this process are
// answered. Killed when it has not ended within `milliseconds`; a program
// that cannot start, crashes or is killed answers exit code -1.
ProgramRun runServing(const QString& program, const QStringList& arguments, int milliseconds = 60000);

} // namespace tessarin::testing
