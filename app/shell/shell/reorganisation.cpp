/*
 * Reads REORG.TXT in the program folder during the start, deletes the index files its entries
 * name, and then deletes the file. An entry must be a folder and a mask separated by a slash, with
 * a known program folder and a mask ending in an index extension. Other entries are skipped and
 * their reason is logged, while blank and ";" lines are ignored silently. writeReorgRequest writes
 * a file asking for every NTX and CDX file of the program folder, which CHKREORG deletes on its
 * next run.
 */
#include "shell/reorganisation.h"

#include "base/common_helpers.h"
#include "base/shell_log.h"
#include "catalogue/master_catalogue.h"
#include "core/case_insensitive_path.h"
#include "core/open_file_table.h"
#include "core/whole_file_write.h"
#include "fennick/program_folder.h"
#include "win/file_operations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace tessarin::shell {

namespace {

const QString kReorgFile = QStringLiteral("REORG.TXT");
const QString kProgramFolderName = QStringLiteral("VUV");
// The folders beside the program folder that an entry may name; any other folder name is refused.
const QStringList kSiblings = {QStringLiteral("SYS"), QStringLiteral("PRG"), QStringLiteral("GFK"),
                               QStringLiteral("DGM"), QStringLiteral("USR"), QStringLiteral("HLP"),
                               QStringLiteral("MNU"), QStringLiteral("INI")};

ReorgEntry skipped(const QString& reason) {
    return ReorgEntry{std::nullopt, reason};
}

// A mask made of wildcards and points only matches every file of a folder
// full of tables.
bool matchesEverything(const QString& mask) {
    static const QRegularExpression onlyWildcards(QStringLiteral("^[*?.]+$"));
    return onlyWildcards.match(mask).hasMatch();
}

// Index files are the only files the program can do without: every table
// builds a missing one again. A mask must name them by their extension.
const QStringList kIndexExtensions = {QStringLiteral(".NTX"), QStringLiteral(".CDX"), QStringLiteral(".IDX")};

bool endsWithIndexExtension(const QString& name) {
    for (const QString& extension : kIndexExtensions) {
        if (name.endsWith(extension, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

// The line goes both to the program log and, as a warning, to the shell log category.
void logSkipped(const QString& entry, const QString& reason) {
    const QString line = QStringLiteral("REORG.TXT: Eintrag \"%1\" übergangen: %2").arg(entry, reason);
    base::LOGGING(line);
    qCWarning(base::lcShell).noquote() << line;
}

} // namespace

ReorgEntry parseReorgEntry(const QString& entry, const QString& programFolder) {
    const QString text = entry.trimmed();
    // Blank and comment lines give an entry with neither mask nor reason, which the caller ignores
    // without logging.
    if (text.isEmpty() || text.startsWith(QLatin1Char(';'))) {
        return {};
    }
    static const QRegularExpression separator(QStringLiteral("[\\\\/]"));
    // Either slash separates the parts. "VUV\*.NTX" gives two parts, "VUV" gives one, and
    // "A\B\*.NTX" gives three, so it is refused.
    const QStringList parts = text.split(separator);
    if (parts.size() != 2) {
        return skipped(parts.size() == 1 ? QStringLiteral("kein Ordner des Programms genannt")
                                         : QStringLiteral("Pfad außerhalb der Programmordner"));
    }
    const QString folderName = parts.front().trimmed();
    const QString mask = parts.back().trimmed();
    if (mask.isEmpty() || mask.contains(QStringLiteral(".."))) {
        return skipped(QStringLiteral("ungültige Dateimaske"));
    }
    if (matchesEverything(mask)) {
        return skipped(QStringLiteral("Maske erfasst alle Dateien"));
    }
    // deleteMatchingFiles checks each file name again, so any mask passed to it still deletes
    // index files only.
    if (!endsWithIndexExtension(mask)) {
        return skipped(QStringLiteral("nur Indexdateien (.NTX, .CDX, .IDX) werden gelöscht"));
    }
    QString folder;
    const QString programFolderName = QDir(programFolder).dirName();
    // "VUV", or the actual name of the program folder in any case, means the program folder
    // itself, given a trailing "/".
    if (folderName.compare(kProgramFolderName, Qt::CaseInsensitive) == 0 ||
        folderName.compare(programFolderName, Qt::CaseInsensitive) == 0) {
        folder = programFolder.endsWith(QLatin1Char('/')) ? programFolder : programFolder + QLatin1Char('/');
    } else if (kSiblings.contains(folderName, Qt::CaseInsensitive)) {
        // Sibling names are passed upper-cased to siblingFolder.
        folder = fennick::siblingFolder(programFolder, folderName.toUpper());
    } else {
        return skipped(QStringLiteral("kein Ordner des Programms"));
    }
    return ReorgEntry{ReorgMask{folder, mask}, QString()};
}

QStringList splitReorgText(const QString& text) {
    // CR LF, a bare LF and "|" all separate entries, so "VUV\*.NTX|VUV\*.CDX" is two entries.
    static const QRegularExpression separator(QStringLiteral("\\r?\\n|\\|"));
    return text.split(separator);
}

// Takes files only, sorted by name. The callback, when set, hears each name before its deletion.
// The list returned holds the index files that another program holds open.
QStringList deleteMatchingFiles(const QString& folder, const QString& mask,
                                const std::function<void(const QString&)>& deleting) {
    QDir dir(folder);
    dir.setNameFilters({mask});
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name);
    QStringList inUse;
    for (const QString& name : dir.entryList()) {
        if (!endsWithIndexExtension(name)) {
            continue;
        }
        if (deleting) {
            deleting(name);
        }
        const std::string path = dir.filePath(name).toStdString();
        // What the program holds open itself (its id counter's index, the
        // line types') stays for the next start; only what another program
        // holds is in use.
        if (win::deleteFile(path) == win::StatusSharingViolation && OpenFileTable::isOpenElsewhere(path)) {
            inUse << name;
        }
    }
    return inUse;
}

bool writeReorgRequest(const QString& programFolder) {
    // The result tells only whether the whole file was written.
    return writeFileWhole(resolvePath((programFolder + kReorgFile).toStdString()),
                          "VUV\\*.NTX\r\nVUV\\*.CDX\r\n")
        .ok();
}

namespace {

// Deletes what "REORG.TXT" names, then the file itself.
void deleteRequestedFiles() {
    const QString programFolder = fennick::programFolder();
    const auto reorgFile = findExistingPath((programFolder + kReorgFile).toStdString());
    // Nothing is deleted when the file is missing or cannot be opened.
    if (!reorgFile) {
        return;
    }
    QFile file(QString::fromStdString(reorgFile->string()));
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    // The file's bytes are read as Latin-1.
    const QString text = QString::fromLatin1(file.readAll());
    file.close();
    for (const QString& entry : splitReorgText(text)) {
        const ReorgEntry parsed = parseReorgEntry(entry, programFolder);
        if (parsed.mask) {
            deleteMatchingFiles(parsed.mask->folder, parsed.mask->mask);
        } else if (!parsed.skipReason.isEmpty()) {
            logSkipped(entry.trimmed(), parsed.skipReason);
        }
    }
    // The file is deleted even when entries were skipped, so a bad entry is not read again on the
    // next start.
    win::deleteFile(*reorgFile);
}

} // namespace

void CHKREORG() {
    // The deletions run before the master index is rebuilt, so a master index that REORG.TXT
    // removed is built again here.
    deleteRequestedFiles();
    // Every table class builds its missing index file as it opens its table;
    // the master catalogue has none that would.
    catalogue::buildMissingMasterIndex();
}

} // namespace tessarin::shell
