/*
 * Finds the program folder by trying three sources in order, and derives the system folder from
 * it. Every result ends in '/', so callers can append a file name directly.
 */
#include "settings/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessarin::settings {

namespace {
// Appends '/' only when it is missing, so "/opt/VUV" and "/opt/VUV/" both give "/opt/VUV/".
QString withSeparator(const QString& folder) {
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}
} // namespace

QString programFolder() {
    const QString executableFolder = QCoreApplication::applicationDirPath();
    if (!executableFolder.isEmpty() && QFileInfo(executableFolder).fileName() == QStringLiteral("VUV")) {
        return withSeparator(executableFolder);
    }
    const QString home = qEnvironmentVariable("TESSARIN_HOME");
    if (!home.isEmpty()) {
        return withSeparator(QDir::cleanPath(home));
    }
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/tessarin/VUV"));
}

QString sysFolder() {
    // For example, "/opt/VUV/" gives "/opt/SYS/"; the trailing separator carries over from
    // programFolder().
    return programFolder().replace(QStringLiteral("VUV"), QStringLiteral("SYS"));
}

} // namespace tessarin::settings
