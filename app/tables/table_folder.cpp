/*
 * Builds paths to the program's tables from the program folder, resolving each name against
 * existing files through resolvePath.
 */
#include "tables/table_folder.h"

#include "core/case_insensitive_path.h"
#include "fennick/named_globals.h"

#include <QDir>

namespace tessarin::tables {

QString programFolder() {
    QString folder = GetGlobal(QStringLiteral("CDBKPATH")).toString();
    if (folder.isEmpty()) {
        folder = QDir::currentPath();
    }
    // Normalised so names can be appended directly: "C:\K\PRG" becomes "C:/K/PRG/".
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString programFile(const QString& name) {
    return fileIn(programFolder(), name);
}

// Plain concatenation: the folder must end with a separator.
QString fileIn(const QString& folder, const QString& name) {
    const std::filesystem::path wanted = (folder + name).toStdString();
    return QString::fromStdString(resolvePath(wanted).string());
}

bool fileExists(const QString& path) {
    return findExistingPath(std::filesystem::path(path.toStdString())).has_value();
}

} // namespace tessarin::tables
