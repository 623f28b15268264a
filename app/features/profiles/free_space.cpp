/*
 * Answers the free-space question through an installable probe: an installed function replaces the
 * question, otherwise std::filesystem::space answers it.
 */
#include "profiles/free_space.h"

#include <filesystem>
#include <system_error>

namespace tessarin::profiles {

namespace {

std::function<qint64(const QString&)>& probe() {
    static std::function<qint64(const QString&)> installed;
    return installed;
}

qint64 fileSystemFreeSpace(const QString& folder) {
    std::error_code error;
    const std::filesystem::space_info info = std::filesystem::space(folder.toStdString(), error);
    // Reports the bytes available to the caller, not the capacity; any error from the file system
    // gives -1.
    return error ? -1 : static_cast<qint64>(info.available);
}

} // namespace

qint64 freeSpace(const QString& folder) {
    return probe() ? probe()(folder) : fileSystemFreeSpace(folder);
}

void setFreeSpaceProbe(std::function<qint64(const QString& folder)> answer) {
    probe() = std::move(answer);
}

} // namespace tessarin::profiles
