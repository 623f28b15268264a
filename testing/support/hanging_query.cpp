#include "support/hanging_query.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace tessarin::testing {

namespace {

// Far longer than a loaded machine takes to start a shell; the test's own
// time limit is the bound that counts.
constexpr int longestStartMs = 120000;

// Runs the event loop until `done` holds or `ms` have passed.
template <typename Condition> bool serveUntil(Condition done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

} // namespace

HangingQuery::HangingQuery(const QString& program) : savedPath_(qgetenv("PATH")) {
    QFile script(dir_.filePath(program));
    if (script.open(QIODevice::WriteOnly)) {
        // The ids are noted at once and whole, so that the test never reads
        // half of them.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "sleep 600 &\n"
                                    "echo \"$$ $!\" > '%1.tmp' && mv '%1.tmp' '%1'\n"
                                    "sleep 600\n")
                         .arg(dir_.filePath(QStringLiteral("prozesse")))
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    qputenv("PATH", QFile::encodeName(dir_.path()) + ':' + savedPath_);
}

HangingQuery::~HangingQuery() {
    qputenv("PATH", savedPath_);
    for (const Process& process : std::as_const(processes_))
        if (runs(process))
            ::kill(process.pid, SIGKILL);
}

bool HangingQuery::started() {
    const QString noted = dir_.filePath(QStringLiteral("prozesse"));
    if (!serveUntil([&noted] { return QFile::exists(noted); }, longestStartMs))
        return false;
    QFile file(noted);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    processes_.clear();
    for (const QByteArray& id : file.readAll().simplified().split(' ')) {
        const auto pid = pid_t(id.toInt());
        processes_ << Process{pid, startTimeOf(pid)};
    }
    return processes_.size() == 2 && !processes_[0].startTime.isEmpty() && !processes_[1].startTime.isEmpty();
}

QList<pid_t> HangingQuery::processes() const {
    QList<pid_t> pids;
    for (const Process& process : processes_)
        pids << process.pid;
    return pids;
}

bool HangingQuery::anyRunning() const {
    return std::any_of(processes_.begin(), processes_.end(), runs);
}

bool HangingQuery::allEnded() const {
    return serveUntil([this] { return !anyRunning(); }, longestStartMs);
}

QByteArray HangingQuery::startTimeOf(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    // After the command's name in parentheses: the state, and the start
    // time as the 20th field from there.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20 || fields[0] == "Z" || fields[0] == "X")
        return {};
    return fields[19];
}

bool HangingQuery::runs(const Process& process) {
    const QByteArray now = startTimeOf(process.pid);
    return !now.isEmpty() && now == process.startTime;
}

} // namespace tessarin::testing
