/*
 * Finds the program folder and the folders beside it, each returned with a trailing separator.
 * programFolder prefers the CDBKPATH global and otherwise falls back to locateProgramFolder. That
 * rule sits in an overload taking plain values, fed here by the executable's folder, TESSARIN_HOME
 * and the generic data location. At static initialisation, dbAutoInc is given a callback that asks
 * programFolder.
 */
#include "fennick/program_folder.h"

#include "core/case_insensitive_path.h"
#include "fennick/named_globals.h"
#include "harrowin/db_auto_inc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using tessarin::harrowin::dbAutoInc;

namespace tessarin::fennick {

namespace {

// A folder as the system keeps it: native separators, no "." or "..", one
// trailing separator. Folders that arrive in the Windows spelling keep
// working.
QString asFolder(QString folder) {
    // Backslashes become slashes first so that cleanPath can resolve "..": "C:\A\..\VUV" turns
    // into "C:/VUV/".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folder = QDir::cleanPath(folder);
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// The id counter's table lies in this program folder.
[[maybe_unused]] const bool counterFolderKnown = [] {
    // A lambda is passed rather than the folder's value, so each call made through it reads
    // programFolder at that moment.
    dbAutoInc::SetProgramFolder([] { return programFolder(); });
    return true;
}();

} // namespace

QString programFolder() {
    const QString published = GetGlobal(QStringLiteral("CDBKPATH")).toString();
    return published.isEmpty() ? locateProgramFolder() : asFolder(published);
}

QString locateProgramFolder() {
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString executableFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return locateProgramFolder(executableFolder, qEnvironmentVariable("TESSARIN_HOME"), dataHome);
}

QString locateProgramFolder(const QString& executableFolder, const QString& tessarinHome,
                            const QString& dataHome) {
    if (!executableFolder.isEmpty() && QFileInfo(QDir::cleanPath(executableFolder))
                                               .fileName()
                                               .compare(QStringLiteral("VUV"), Qt::CaseInsensitive) == 0) {
        return asFolder(executableFolder);
    }
    if (!tessarinHome.isEmpty()) {
        return asFolder(QDir(tessarinHome).absolutePath());
    }
    return asFolder(dataHome + QStringLiteral("/tessarin/VUV"));
}

QString siblingFolder(const QString& sibling) {
    return siblingFolder(programFolder(), sibling);
}

QString siblingFolder(const QString& programFolder, const QString& sibling) {
    const QString folder = asFolder(programFolder);
    // chopped(1) drops the trailing slash so that path() yields the parent: "/opt/VUV/" gives
    // "/opt".
    const QString parent = QFileInfo(folder.chopped(1)).path();
    const std::filesystem::path wanted = QDir(parent).filePath(sibling).toStdString();
    return asFolder(QString::fromStdString(resolvePath(wanted).string()));
}

} // namespace tessarin::fennick
