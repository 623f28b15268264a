/*
 * Builds file paths in the program folder or a given folder, each matched against the files on
 * disk without regard to case.
 */
#include "tables/table_folder.h"

#include "core/case_insensitive_path.h"
#include "fennick/program_folder.h"

namespace tessarin::tables {

QString programFile(const QString& name) {
    return fileIn(fennick::programFolder(), name);
}

QString fileIn(const QString& folder, const QString& name) {
    // Plain concatenation, so "C:/dir" with "X.DBF" gives "C:/dirX.DBF"; the folder must end in a
    // separator.
    const std::filesystem::path wanted = (folder + name).toStdString();
    return QString::fromStdString(resolvePath(wanted).string());
}

bool fileExists(const QString& path) {
    return findExistingPath(std::filesystem::path(path.toStdString())).has_value();
}

} // namespace tessarin::tables
