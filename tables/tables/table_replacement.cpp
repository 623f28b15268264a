#include "tables/table_replacement.h"

#include "tables/table_files.h"
#include "tables/table_folder.h"

#include <QFile>

#include <cstdio>

namespace tessarin::tables {

namespace {

const QString kStaged = QStringLiteral(".new~");

bool renameOver(const QString& from, const QString& to) {
    return std::rename(from.toStdString().c_str(), to.toStdString().c_str()) == 0;
}

} // namespace

TableReplacement::Result TableReplacement::run() const {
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
