#include "tables/table_replacement.h"

#include "tables/table_files.h"
#include "tables/table_folder.h"

#include "core/file_rights.h"
#include "xbase/status.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace tessarin::tables {

namespace {

const QString kStaged = QStringLiteral(".new~");

bool renameOver(const QString& from, const QString& to) {
    return std::rename(from.toStdString().c_str(), to.toStdString().c_str()) == 0;
}

// Gives the staged copy what makes `file` the file every user and every name
// has; the failure says why it cannot be.
xbase::Status giveRightsOf(const QString& file, const QString& staged) {
    const int from = ::open(file.toStdString().c_str(), O_RDONLY | O_CLOEXEC);
    const int to = ::open(staged.toStdString().c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    std::string refusal;
    const FileRights rights = from >= 0 ? FileRights::of(from, refusal) : FileRights();
    if (from < 0 || to < 0)
        refusal = "Die Datei " + file.toStdString() + " kann nicht geöffnet werden";
    else if (refusal.empty() && rights.links() > 1)
        refusal = "Die Datei " + file.toStdString() + " hat " + std::to_string(rights.links()) +
                  " Namen (feste Verknüpfungen), die danach weiter die alten Daten zeigten";
    else if (refusal.empty())
        refusal = rights.giveTo(to);
    if (from >= 0)
        ::close(from);
    if (to >= 0)
        ::close(to);
    return refusal.empty() ? xbase::Status::success() : xbase::Status::failure(refusal);
}

} // namespace

TableReplacement::Result TableReplacement::run(QString* why) const {
    const QString dbf = fileIn(folder, table + QStringLiteral(".DBF"));
    const QString memo = memoExtension.isEmpty() ? QString() : fileIn(folder, table + memoExtension);
    const bool oldHasMemo = !memo.isEmpty() && fileExists(memo);
    const bool replaceMemo = newHasMemo && !memoExtension.isEmpty();

    // Backups first; without them nothing is replaced.
    if (!copyTableFile(dbf, folder + table + QStringLiteral(".BAK"))) {
        return Result::BackupFailed;
    }
    if (oldHasMemo && !copyTableFile(memo, folder + table + QStringLiteral(".BA1"))) {
        return Result::BackupFailed;
    }

    // The complete new files stand beside the old ones before either is
    // touched, so the table and its memo file never get out of step.
    const QString stagedDbf = dbf + kStaged;
    const QString stagedMemo = replaceMemo ? memo + kStaged : QString();
    const auto dropStaged = [&] {
        QFile::remove(stagedDbf);
        if (!stagedMemo.isEmpty()) {
            QFile::remove(stagedMemo);
        }
    };
    const bool staged = copyTableFile(folder + newTable + QStringLiteral(".DBF"), stagedDbf) &&
                        (!replaceMemo || copyTableFile(folder + newTable + memoExtension, stagedMemo));
    if (!staged || tableFileInUse(dbf) || (oldHasMemo && tableFileInUse(memo))) {
        dropStaged();
        return Result::ReplaceFailed;
    }
    xbase::Status kept = giveRightsOf(dbf, stagedDbf);
    if (kept && replaceMemo && oldHasMemo)
        kept = giveRightsOf(memo, stagedMemo);
    if (!kept) {
        if (why)
            *why = QString::fromStdString(kept.message());
        dropStaged();
        return Result::ReplaceFailed;
    }

    if (!renameOver(stagedDbf, dbf)) {
        dropStaged();
        return Result::ReplaceFailed;
    }
    if (replaceMemo && !renameOver(stagedMemo, memo)) {
        // Put the old table back, so that it fits its memo file again.
        copyTableFile(folder + table + QStringLiteral(".BAK"), dbf);
        dropStaged();
        return Result::ReplaceFailed;
    }
    return Result::Replaced;
}

} // namespace tessarin::tables
