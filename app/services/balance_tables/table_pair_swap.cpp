/*
 * Carries out the swap as a fixed sequence. The staged table and index are flushed, the old index
 * is deleted, the staged table is renamed over the old one and then the staged index over the old
 * index, and finally the folder is flushed. A failure before the table's rename leaves the old
 * table and answers false. After that rename, run answers true even if the index rename failed.
 * The optional callback fires after each of the three changes on disk.
 */
#include "balance_tables/table_pair_swap.h"

#include "base/app_log.h"
#include "win/file_operations.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace tessarin::balance_tables {

namespace {

// What was written reaches the disk before the names change, so that a
// crash of the machine cannot leave a renamed but empty file either.
bool flushToDisk(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

TablePairSwap::TablePairSwap(Files staged, Files target, std::function<void()> afterEachStep)
    : staged_(std::move(staged)), target_(std::move(target)), afterEachStep_(std::move(afterEachStep)) {}

bool TablePairSwap::run() const {
    // O_RDONLY is enough here, because fsync needs only an open descriptor.
    if (!flushToDisk(staged_.table, O_RDONLY) || !flushToDisk(staged_.index, O_RDONLY))
        return fail(QStringLiteral("staged files not written to disk"));
    const long removed = win::deleteFile(std::filesystem::path(target_.index.toStdString()));
    if (removed != win::StatusSuccess && removed != win::StatusFileNotFound)
        return fail(QStringLiteral("old index not removed: ") + win::statusText(removed));
    stepDone();
    if (!renameOver(staged_.table, target_.table))
        return fail(QStringLiteral("table not replaced: ") + QString::fromLocal8Bit(std::strerror(errno)));
    stepDone();
    // The new table already stands in place, so a failed index rename is only logged and run still
    // answers true.
    if (!renameOver(staged_.index, target_.index))
        qCWarning(base::balanceLog) << "index of" << target_.table
                                    << "not put in place:" << std::strerror(errno);
    stepDone();
    // Flushing the folder through an O_DIRECTORY descriptor makes the renames themselves reach the
    // disk; its result is not checked.
    flushToDisk(QFileInfo(target_.table).absolutePath(), O_RDONLY | O_DIRECTORY);
    return true;
}

bool TablePairSwap::fail(const QString& why) const {
    qCWarning(base::balanceLog) << "balance table" << target_.table << why;
    return false;
}

void TablePairSwap::stepDone() const {
    if (afterEachStep_)
        afterEachStep_();
}

} // namespace tessarin::balance_tables
