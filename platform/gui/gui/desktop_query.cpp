#include "gui/desktop_query.h"

#include "core/clock.h"
#include "gui/gui_log.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <unistd.h>

namespace tessarin::gui {

namespace {

// A fixed clock moves only when a test moves it; the bound is looked at
// again this often meanwhile.
constexpr std::chrono::milliseconds fixedClockLook{100};

} // namespace

DesktopQuery* DesktopQuery::ask(QObject* asker, const QString& program, const QStringList& arguments,
                                std::chrono::milliseconds bound, Answered answered) {
    auto* query = new DesktopQuery(asker, bound, std::move(answered));
    query->start(program, arguments);
    return query;
}

DesktopQuery::DesktopQuery(QObject* asker, std::chrono::milliseconds bound, Answered answered)
    : QObject(asker), deadline_(Clock::now() + bound), answered_(std::move(answered)) {
    boundTimer_.setSingleShot(true);
    connect(&boundTimer_, &QTimer::timeout, this, &DesktopQuery::watchBound);
    // Nothing of a query outlives the program, and nobody is told.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] {
            answered_ = nullptr;
            endSession();
        });
}

DesktopQuery::~DesktopQuery() {
    endSession();
}

void DesktopQuery::start(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        qCWarning(openerLog).noquote() << "the desktop's" << program << "is not installed";
        QMetaObject::invokeMethod(
            this, [this] { finish({}); }, Qt::QueuedConnection);
        return;
    }
    process_ = new QProcess(this);
    process_->setProgram(path);
    process_->setArguments(arguments);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A session of its own: whatever the query starts, however deep, can
    // be ended with it, and no terminal's signals reach it.
    process_->setChildProcessModifier([] { ::setsid(); });
    connect(process_, &QProcess::readyReadStandardOutput, this, &DesktopQuery::readOutput);
    connect(process_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        readOutput();
        if (process_ != nullptr)
            finish({status == QProcess::NormalExit, exitCode, output_});
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            QMetaObject::invokeMethod(
                this, [this] { finish({}); }, Qt::QueuedConnection);
    });
    process_->start();
    session_ = process_->processId();
    boundTimer_.start(0);
}

void DesktopQuery::watchBound() {
    const auto left = deadline_ - Clock::now();
    if (left <= decltype(left)::zero()) {
        qCWarning(openerLog).noquote() << process_->program() << "gave no answer in time; it is ended";
        finish({});
        return;
    }
    const double realMs = Clock::isFixed()
                              ? double(fixedClockLook.count())
                              : std::chrono::duration<double, std::milli>(left).count() / Clock::speed();
    boundTimer_.start(int(std::clamp(std::ceil(realMs), 1.0, 3600000.0)));
}

void DesktopQuery::readOutput() {
    if (process_ == nullptr)
        return;
    // Never more than one byte past the longest answer is held.
    output_ += process_->read(longestAnswer + 1 - output_.size());
    if (output_.size() <= longestAnswer)
        return;
    qCWarning(openerLog).noquote() << process_->program() << "wrote more than" << longestAnswer
                                   << "bytes, which is no answer; it is ended";
    finish({});
}

void DesktopQuery::finish(const Answer& answer) {
    endSession();
    const Answered answered = std::exchange(answered_, nullptr);
    deleteLater();
    if (answered)
        answered(answer);
}

void DesktopQuery::endSession() {
    boundTimer_.stop();
    if (session_ > 0)
        ::kill(-pid_t(session_), SIGKILL);
    session_ = 0;
    QProcess* process = std::exchange(process_, nullptr);
    if (process == nullptr)
        return;
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Killed before it had a session of its own, if need be; reaped by
    // the event loop once its end is reported, without waiting for it here.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

} // namespace tessarin::gui
