/*
 * Exports a profile's catalogue table to a file the user picks, and imports such a file as a new
 * table in the program folder, talking to the user through the message service. Export checks the
 * source, asks for a target in a loop that handles replacing and free space, then copies table,
 * memo and index under a progress dialog. Import takes two calls: chooseImportSource picks and
 * checks the file, then importAsTable copies it under a table name the caller gives, completes its
 * structure and builds its index.
 */
#include "profiles/profile_transfer.h"

#include "catalogue/db_festsetz.h"
#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "harrowin/my_server.h"
#include "profiles/catalogue_file_check.h"
#include "profiles/free_space.h"
#include "profiles/table_file_set.h"
#include "profiles/transfer_progress.h"
#include "win/current_folder.h"

#include <QFileInfo>

using tessarin::harrowin::MyServer;

namespace tessarin::profiles {

namespace {

using gui::MessageService;
using Companions = TableFileSet::Companions;

const QString exportCaption = QStringLiteral("Objektdaten exportieren");
const QString importCaption = QStringLiteral("Objektdaten importieren");
const QString tooLittleSpace =
    QStringLiteral("Auf dem gewählten Datenträger steht nicht genügend Speicherplatz zur Verfügung.");

// The file dialogs may move the current folder; the tables are found by
// name in it, so it is put back.
class CurrentFolderKeeper {
public:
    // The folder is taken at construction and put back in the destructor, so each return path of
    // the holding function restores it; copying is deleted so that it is put back only once.
    CurrentFolderKeeper() : folder_(win::currentFolder()) {}
    ~CurrentFolderKeeper() { win::setCurrentFolder(folder_); }
    CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
    CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

private:
    QString folder_;
};

bool enoughSpace(const QString& folder, qint64 bytes) {
    // A negative answer from freeSpace does not block the transfer; only a known figure below
    // `bytes` does.
    const qint64 available = freeSpace(folder);
    return available < 0 || available >= bytes;
}

// Asks until the user names a target that may be written: empty when he
// cancels.
QString chooseExportTarget(QWidget* owner, const QString& name, qint64 bytes) {
    for (;;) {
        gui::ChooserRequest request{gui::ChooserKind::SaveFile, exportCaption, name + QStringLiteral(".OED"),
                                    ExportFilter, owner};
        // The question below asks before a file is replaced; the chooser
        // must not ask it first.
        request.confirmOverwrite = false;
        // A cancelled chooser gives an empty list, which value(0) turns into an empty string.
        const QString target = MessageService::instance().showChooser(request).value(0);
        if (target.isEmpty()) {
            return QString();
        }
        if (QFileInfo::exists(target)) {
            const auto answer = MessageService::instance().warning(
                exportCaption,
                QStringLiteral("Dieser Ordner enthält bereits eine Datei namens ") + target +
                    QStringLiteral(".\r\nSoll die vorhandene Datei ersetzt werden?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No, owner);
            // No brings the chooser back for another name; Cancel, or any other answer, ends the
            // export.
            if (answer == QMessageBox::No) {
                continue;
            }
            if (answer != QMessageBox::Yes) {
                return QString();
            }
        }
        // The space is checked in the target's folder against the bytes of table, memo and index,
        // the same files the export copies.
        if (!enoughSpace(QFileInfo(target).absolutePath(), bytes)) {
            const auto answer = MessageService::instance().warning(
                exportCaption,
                tooLittleSpace + QStringLiteral("\r\nWollen Sie einen anderen Datenträger wählen?"),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, owner);
            // Yes opens the chooser again for another drive; No gives up on the export.
            if (answer == QMessageBox::Yes) {
                continue;
            }
            return QString();
        }
        return target;
    }
}

// Removes every ".OED" in the name: "Plan.OED" gives "Plan", while "plan.oed" stays as it is.
QString withoutExportExtension(QString fileName) {
    // Only the upper-case extension, as export files are named.
    return fileName.remove(QStringLiteral(".OED"), Qt::CaseSensitive);
}

} // namespace

bool exportProfile(QWidget* owner, const QString& name, const QString& table) {
    // Declared first, so the folder is put back only after the copy and every box are done.
    const CurrentFolderKeeper keeper;
    const TableFileSet source = TableFileSet::inProgramFolder(table);
    if (!source.exists()) {
        MessageService::instance().warning(exportCaption,
                                           QStringLiteral("Die Objektdatenbank ") + table +
                                               QStringLiteral(".DBF ist nicht vorhanden!"),
                                           QMessageBox::Ok, QMessageBox::NoButton, owner);
        return false;
    }
    const QString target = chooseExportTarget(owner, name, source.size(Companions::MemoAndIndex));
    if (target.isEmpty()) {
        return false;
    }
    bool written = false;
    {
        // The progress dialog lives in its own block so that it is gone before a failure box
        // appears.
        const TransferProgress progress(owner, exportCaption, QStringLiteral("Objektprofil ") + name);
        written = source.copyTo(TableFileSet(target), Companions::MemoAndIndex);
    }
    if (!written) {
        MessageService::instance().warning(exportCaption,
                                           QStringLiteral("Die Datei ") + target +
                                               QStringLiteral(" konnte nicht geschrieben werden!"),
                                           QMessageBox::Ok, QMessageBox::NoButton, owner);
    }
    return written;
}

std::optional<ImportSource> chooseImportSource(QWidget* owner) {
    const CurrentFolderKeeper keeper;
    // The dialog opens on the program folder with "*.OED" as its starting file name.
    const QString file = MessageService::instance().openFileName(
        importCaption, fennick::programFolder() + QStringLiteral("*.OED"), ExportFilter, owner);
    // A cancelled dialog or a file that is not there ends the import without a box.
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        return std::nullopt;
    }
    // Only table and memo are counted, as importAsTable copies no index.
    if (!enoughSpace(fennick::programFolder(), TableFileSet(file).size(Companions::Memo))) {
        MessageService::instance().warning(importCaption, tooLittleSpace, QMessageBox::Ok,
                                           QMessageBox::NoButton, owner);
        return std::nullopt;
    }
    const CatalogueFileVerdict verdict = checkCatalogueFile(file);
    if (!verdict.accepted) {
        MessageService::instance().warning(importCaption,
                                           QStringLiteral("Die Datei ") + file +
                                               QStringLiteral(" enthält keine Objektdaten.\r\n") +
                                               verdict.reason,
                                           QMessageBox::Ok, QMessageBox::NoButton, owner);
        return std::nullopt;
    }
    // The proposed profile name is the file name without folder and ".OED", so "Plan.OED" proposes
    // "Plan".
    return ImportSource{file, withoutExportExtension(QFileInfo(file).fileName())};
}

bool importAsTable(const ImportSource& source, const QString& table) {
    const TableFileSet target = TableFileSet::inProgramFolder(table);
    // An existing table of that name is never overwritten; a failed copy has already removed the
    // files it created.
    if (target.exists() || !TableFileSet(source.file).copyTo(target, Companions::Memo)) {
        return false;
    }
    // The fields the export lacks come with the dictionary's defaults.
    MyServer upgrade;
    if (!upgrade.CHKSTRUCFROMDIC(table, QString(), QStringLiteral("VKRX"))) {
        // When the structure cannot be completed, the copied files are taken away again.
        target.erase();
        return false;
    }
    // The export carries no index: the orders are built here, as a missing
    // index is built wherever a catalogue is opened, so that the profile
    // arrives whole, as a copy does.
    catalogue::dbFestsetz(table, true, false).Close();
    // The answer rests on the table file still being there after its orders were built.
    return target.exists();
}

} // namespace tessarin::profiles
