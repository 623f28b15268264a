/*
 * Treats a table file and its companion files as one unit: companions are looked for beside the
 * table file under the same base name, from a fixed list of memo and index extensions, and sizing,
 * copying and erasing all go through that list. copyTo undoes the files it created when one of its
 * copies fails.
 */
#include "profiles/table_file_set.h"

#include "fennick/program_folder.h"
#include "tables/table_files.h"
#include "tables/table_folder.h"

#include <QFileInfo>

namespace tessarin::profiles {

namespace {

const QStringList memoExtensions{QStringLiteral(".FPT"), QStringLiteral(".DBT")};
const QStringList indexExtensions{QStringLiteral(".CDX"), QStringLiteral(".NTX")};

// Memo gives ".FPT" and ".DBT"; MemoAndIndex adds ".CDX" and ".NTX".
QStringList extensionsOf(TableFileSet::Companions which) {
    return which == TableFileSet::Companions::Memo ? memoExtensions : memoExtensions + indexExtensions;
}

} // namespace

TableFileSet::TableFileSet(QString tableFile) : tableFile_(std::move(tableFile)) {}

TableFileSet TableFileSet::inProgramFolder(const QString& baseName) {
    return TableFileSet(tables::programFile(baseName + QStringLiteral(".DBF")));
}

bool TableFileSet::exists() const {
    return tables::fileExists(tableFile_);
}

QString TableFileSet::companion(const QString& extension) const {
    // completeBaseName drops only the last suffix: "Plan.OED" looks for "Plan.FPT", and "a.b.DBF"
    // looks for "a.b.FPT".
    const QFileInfo info(tableFile_);
    return tables::fileIn(info.path() + QLatin1Char('/'), info.completeBaseName() + extension);
}

QStringList TableFileSet::existingCompanions(Companions which) const {
    QStringList found;
    for (const QString& extension : extensionsOf(which)) {
        const QString file = companion(extension);
        if (tables::fileExists(file)) {
            found << file;
        }
    }
    return found;
}

qint64 TableFileSet::size(Companions which) const {
    const QFileInfo table(tableFile_);
    qint64 bytes = QFileInfo(tables::fileIn(table.path() + QLatin1Char('/'), table.fileName())).size();
    for (const QString& file : existingCompanions(which)) {
        bytes += QFileInfo(file).size();
    }
    return bytes;
}

bool TableFileSet::copyTo(const TableFileSet& target, Companions which) const {
    // Source and target paths alternate in one list with the table file first, which is why the
    // loop below steps by two.
    QStringList pairs{tableFile_, target.tableFile_};
    for (const QString& file : existingCompanions(which)) {
        // The target companion takes the source's suffix in upper case, so a source "x.fpt"
        // arrives as ".FPT" beside the target table.
        pairs << file << target.companion(QLatin1Char('.') + QFileInfo(file).suffix().toUpper());
    }
    // Only files that did not exist before the call go on this list, so a rollback never erases a
    // file that was there already.
    QStringList created;
    for (qsizetype i = 0; i < pairs.size(); i += 2) {
        const QString& to = pairs.at(i + 1);
        const bool existed = tables::fileExists(to);
        if (!tables::copyTableFile(pairs.at(i), to)) {
            for (const QString& file : created) {
                tables::eraseTableFile(file);
            }
            return false;
        }
        if (!existed) {
            created << to;
        }
    }
    return true;
}

TableFileSet::EraseResult TableFileSet::erase() const {
    // The table file goes first; when it cannot be erased, the companions are left untouched and
    // InUse is answered.
    if (!tables::eraseTableFile(tableFile_)) {
        return EraseResult::InUse;
    }
    for (const QString& file : existingCompanions(Companions::MemoAndIndex)) {
        tables::eraseTableFile(file);
    }
    return EraseResult::Erased;
}

} // namespace tessarin::profiles
