/*
 * Resolves file names against the program folder, which comes from the global CDBKPATH or else the
 * current directory, and wraps existence checks, deletion and copying over the resolved paths.
 */
#include "catalogue/catalogue_files.h"

#include "core/case_insensitive_path.h"
#include "fennick/named_globals.h"
#include "win/file_operations.h"

#include <QDir>

namespace tessarin::catalogue {

namespace {

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

} // namespace

QString programFolder() {
    QString folder = GetGlobal(QStringLiteral("CDBKPATH")).toString();
    if (folder.isEmpty()) {
        folder = QDir::currentPath();
    }
    // Backslashes become slashes and one trailing slash is ensured, so "C:\prog" and "C:/prog/"
    // both give "C:/prog/".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString programFile(const QString& name) {
    return QString::fromStdString(resolvePath(toPath(programFolder() + name)).string());
}

bool programFileExists(const QString& name) {
    return findExistingPath(toPath(programFolder() + name)).has_value();
}

bool eraseProgramFile(const QString& name) {
    return win::deleteFile(toPath(programFile(name))) == win::StatusSuccess;
}

bool copyProgramFile(const QString& source, const QString& target) {
    // Both names are resolved in the program folder, and only StatusSuccess counts as a successful
    // copy.
    return win::copyFile(toPath(programFile(source)), toPath(programFile(target)), false) ==
           win::StatusSuccess;
}

} // namespace tessarin::catalogue
