/*
 * Runs helper programs from the build's bin folder and collects their output. runProgram blocks
 * until the program ends, while runServing spins an event loop so this process keeps answering the
 * program until a timer ends the wait. TestProcess turns standard output into lines in readLines,
 * which stores them for waitForLine and fires the one action that onLine registered.
 */
#include "support/test_process.h"

#include "support/test_data.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tessarin::testing {

QString binPath(const QString& program) {
    return QString::fromStdString(builtProgram(program.toStdString()).string());
}

ProgramRun runProgram(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(binPath(program), arguments);
    // -1 waits without a limit. An exit code is kept only for a normal exit, so a crash answers
    // -1.
    const bool ended = process.waitForFinished(-1);
    return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

ProgramRun runServing(const QString& program, const QStringList& arguments, int milliseconds) {
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failed start quits here; a crash still ends the loop through finished.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    // A start that fails at once leaves the process NotRunning, so the loop is skipped.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // A process still running here was cut off by the timer: it counts as not ended and answers -1
    // after the kill.
    const bool ended = process.state() == QProcess::NotRunning && process.error() != QProcess::FailedToStart;
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
    return {ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

TestProcess::TestProcess(const QString& program, const QStringList& arguments) {
    // Standard error goes straight to this process's own, so only standard output becomes lines.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, &process_, [this] { readLines(); });
    process_.start(binPath(program), arguments);
}

TestProcess::~TestProcess() {
    kill();
}

void TestProcess::kill() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(-1);
    }
}

void TestProcess::readLines() {
    while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        lines_ << line;
        if (pendingAction_ && line == pendingLine_) {
            // The action is moved out and cleared before it runs, so it can register a new one
            // through onLine without that one being erased.
            auto action = std::move(pendingAction_);
            pendingAction_ = nullptr;
            action();
        }
    }
}

bool TestProcess::waitForLine(const QString& line) {
    // Lines read before the call count as well.
    while (!lines_.contains(line)) {
        if (process_.state() == QProcess::NotRunning)
            return false;
        QEventLoop loop;
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, &loop, &QEventLoop::quit);
        QObject::connect(&process_, &QProcess::finished, &loop, &QEventLoop::quit);
        loop.exec();
        readLines();
    }
    return true;
}

void TestProcess::onLine(const QString& line, std::function<void()> action) {
    pendingLine_ = line;
    pendingAction_ = std::move(action);
}

} // namespace tessarin::testing
