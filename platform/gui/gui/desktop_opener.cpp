#include "gui/desktop_opener.h"

#include "gui/gui_log.h"

#include <QProcess>
#include <QStandardPaths>

namespace tessarin::gui {

namespace {

std::unique_ptr<DesktopOpener>& installed() {
    static std::unique_ptr<DesktopOpener> opener;
    return opener;
}

} // namespace

DesktopOpener& DesktopOpener::instance() {
    auto& opener = installed();
    if (!opener)
        opener = std::make_unique<XdgOpener>();
    return *opener;
}

void DesktopOpener::install(std::unique_ptr<DesktopOpener> opener) {
    installed() = std::move(opener);
}

XdgOpener::XdgOpener(QString program) : program_(std::move(program)) {}

bool XdgOpener::open(const QString& file, Refusal refused) {
    const QString program = QStandardPaths::findExecutable(program_);
    if (program.isEmpty()) {
        qCWarning(openerLog).noquote() << "the desktop's opener" << program_ << "is not installed";
        refused();
        return false;
    }
    // Deleted when its answer has come, never while it runs: destroying a
    // running process would end it, and with it the viewer it waits for.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({file});
    process->setStandardInputFile(QProcess::nullDevice());
    // What the opener and the viewer print goes where the program's own
    // output goes; no pipe fills up while the viewer runs.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    const std::shared_ptr<int> underWay = underWay_;
    ++*underWay;
    const auto answered = [process, underWay, refused](bool taken) {
        --*underWay;
        process->deleteLater();
        if (!taken)
            refused();
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, file, answered](int exitCode, QProcess::ExitStatus status) {
                         const bool taken = status == QProcess::NormalExit && exitCode == 0;
                         if (!taken)
                             qCWarning(openerLog).noquote()
                                 << process->program() << "answered" << exitCode << "for" << file;
                         answered(taken);
                     });
    QObject::connect(process, &QProcess::errorOccurred, process, [answered](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            answered(false);
    });
    process->start();
    return true;
}

} // namespace tessarin::gui
