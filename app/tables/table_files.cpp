#include "tables/table_files.h"

#include "core/case_insensitive_path.h"
#include "core/open_file_table.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace tessarin::tables {

namespace {

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

QString toQString(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

bool tableFileInUse(const QString& path) {
    const auto existing = findExistingPath(toPath(path));
    return existing && OpenFileTable::isInUse(*existing);
}

bool copyTableFile(const QString& source, const QString& target) {
    const auto from = findExistingPath(toPath(source));
    if (!from || OpenFileTable::isInUse(*from)) {
        return false;
    }
    const std::filesystem::path to = resolvePath(toPath(target));
    if (std::filesystem::exists(to) && OpenFileTable::isInUse(to)) {
        return false;
    }
    // Written beside the target first, so a failed copy leaves the target as
    // it was and a finished one replaces it in one step.
    const QString staging = toQString(to) + QStringLiteral(".tmp~");
    QFile::remove(staging);
    if (!QFile::copy(toQString(*from), staging)) {
        QFile::remove(staging);
        return false;
    }
    QFile written(staging);
    if (!written.open(QIODevice::ReadOnly) || ::fsync(written.handle()) != 0) {
        QFile::remove(staging);
        return false;
    }
    written.close();
    if (std::rename(staging.toStdString().c_str(), to.c_str()) != 0) {
        QFile::remove(staging);
        return false;
    }
    return true;
}

bool eraseTableFile(const QString& path) {
    const auto existing = findExistingPath(toPath(path));
    if (!existing) {
        return true;
    }
    if (OpenFileTable::isInUse(*existing)) {
        return false;
    }
    std::error_code error;
    std::filesystem::remove(*existing, error);
    return !error;
}

} // namespace tessarin::tables
