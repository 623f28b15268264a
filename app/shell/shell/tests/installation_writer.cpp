// Writes a new installation for the tests of the floors below the shell, so
// that they test against what the program's first start writes without
// linking the shell:
//   installation_writer PROGRAM_FOLDER            the installation's files, in
//                                                 the folder and its SYS sibling
//   installation_writer PROGRAM_FOLDER BIN_FOLDER the first start as a whole,
//                                                 registering the stand-in CAD
//                                                 program of BIN_FOLDER when none is
// Exits with 0 when written, else 1 with the reason on standard error. The
// boxes the first start shows are answered at once and printed, one line
// each, to standard output.
#include "gui/scripted_message_service.h"
#include "shell/initialise.h"
#include "shell/installation.h"
#include "shell/installation_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    tessarin::shell::initialise(application);
    const tessarin::gui::ScopedScriptedMessages messages;
    const auto printBoxes = qScopeGuard([&messages] {
        QTextStream out(stdout);
        for (const tessarin::gui::MessageBoxRequest& box : messages->boxes())
            out << box.caption << ": " << box.text << '\n';
    });
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty() || arguments.size() > 2) {
        QTextStream(stderr) << "installation_writer PROGRAM_FOLDER [BIN_FOLDER]\n";
        return 2;
    }
    const QString programFolder = QDir::cleanPath(arguments.at(0)) + u'/';
    QString error;
    if (arguments.size() == 2) {
        const tessarin::shell::InstallationResult result =
            tessarin::shell::ensureInstallation(programFolder, arguments.at(1));
        error = result.message;
        if (result.ok)
            return 0;
    } else {
        const QString sysFolder = QDir::cleanPath(programFolder + QStringLiteral("../SYS")) + u'/';
        if (QDir().mkpath(programFolder) &&
            tessarin::shell::InstallationFiles(programFolder, sysFolder, QString()).write(error))
            return 0;
    }
    QTextStream(stderr) << error << '\n';
    return 1;
}
