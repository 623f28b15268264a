/*
 * Checks a program and its start folder on disk, each made absolute against the current folder and
 * found by findExistingPath, then starts the program detached through QProcess with the arguments
 * passed as a list.
 */
#include "win/process_start.h"

#include "core/case_insensitive_path.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tessarin::win {
namespace {

QString existing(const QString& path) {
    const auto found = findExistingPath(path.toStdString());
    return found ? QString::fromStdString(found->string()) : QString();
}

} // namespace

bool startProgram(const QString& program, const QStringList& arguments, const QString& startFolder) {
    if (program.isEmpty())
        return false;
    const QString path = existing(QDir::current().absoluteFilePath(program));
    const QFileInfo info(path);
    // The found path must name an executable regular file; a folder or a file without execute
    // rights answers false before anything starts.
    if (path.isEmpty() || !info.isFile() || !info.isExecutable())
        return false;
    QString folder = QDir::currentPath();
    if (!startFolder.isEmpty()) {
        folder = existing(QDir::current().absoluteFilePath(startFolder));
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return false;
    }
    QProcess process;
    process.setProgram(info.absoluteFilePath());
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    return process.startDetached();
}

} // namespace tessarin::win
