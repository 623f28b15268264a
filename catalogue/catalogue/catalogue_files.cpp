/*
 * Runs file operations on names in the program folder. Each name is resolved through
 * tables::programFile and passed as a std::filesystem path to the win helpers, and each result is
 * true only on StatusSuccess.
 */
#include "catalogue/catalogue_files.h"

#include "fennick/program_folder.h"
#include "tables/table_folder.h"
#include "win/file_operations.h"

namespace tessarin::catalogue {

namespace {

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

} // namespace

QString programFile(const QString& name) {
    return tables::programFile(name);
}

bool programFileExists(const QString& name) {
    // Joins the folder and the name directly, without resolving them through programFile.
    return tables::fileExists(fennick::programFolder() + name);
}

bool eraseProgramFile(const QString& name) {
    return win::deleteFile(toPath(programFile(name))) == win::StatusSuccess;
}

bool copyProgramFile(const QString& source, const QString& target) {
    return win::copyFile(toPath(programFile(source)), toPath(programFile(target)), false) ==
           win::StatusSuccess;
}

bool moveProgramFile(const QString& source, const QString& target) {
    return win::moveFile(toPath(programFile(source)), toPath(programFile(target))) == win::StatusSuccess;
}

} // namespace tessarin::catalogue
