/*
 * Thin wrappers that turn Qt paths into filesystem paths and pass them to the platform's file
 * calls, reducing each status to true or false.
 */
#include "tables/table_files.h"

#include "core/case_insensitive_path.h"
#include "core/open_file_table.h"
#include "win/file_operations.h"

#include <filesystem>

namespace tessarin::tables {

namespace {

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

} // namespace

// A path that exists in no case at all counts as not in use.
bool tableFileInUse(const QString& path) {
    const auto existing = findExistingPath(toPath(path));
    return existing && OpenFileTable::isInUse(*existing);
}

bool copyTableFile(const QString& source, const QString& target) {
    return win::copyFile(toPath(source), resolvePath(toPath(target)), false) == win::StatusSuccess;
}

// A file that is already missing counts as erased, so erasing twice still gives true.
bool eraseTableFile(const QString& path) {
    const long status = win::deleteFile(toPath(path));
    return status == win::StatusSuccess || status == win::StatusFileNotFound;
}

} // namespace tessarin::tables
