/*
 * Checks a balance-table request that arrives as texts and creates the empty table. The checks run
 * in a fixed order: name length, then name and kind, then decimals, and each refusal shows its
 * warning and ends the request. Creation refuses a missing folder, or a table or index that is
 * open. Otherwise it builds a new table with its CODE_NR and OBJ_ID tags under "~"-prefixed names
 * in the same folder, and lets TablePairSwap put that pair in place of the old one. The staged
 * files are deleted before a build and again when the staging object ends, and any failure ends in
 * the creation warning.
 */
#include "balance_tables/create_objekt_db.h"

#include "balance_tables/balance_table_structure.h"
#include "balance_tables/table_pair_swap.h"
#include "base/app_log.h"
#include "base/box_after_answer.h"
#include "base/file_name_length.h"
#include "core/open_file_table.h"
#include "gui/message_service.h"
#include "harrowin/db_general_db_server.h"
#include "tables/status_bar_text.h"
#include "win/file_operations.h"

#include <QFileInfo>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::balance_tables {

namespace {

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

void warnCreationFailed(const QString& file) {
    gui::MessageService::instance().warning(
        QStringLiteral("Fehler beim Erzeugen der Sachdatenbank!"),
        QStringLiteral("Ich kann die Sachdatenbank nicht erzeugen.\r\n"
                       "Bitte überprüfen Sie, ob Sie gerade die Flächenbilanz\r\n"
                       "zur aktuellen Zeichnung geöffnet haben,\r\n"
                       "die Datei %1 mit einem\r\n"
                       "anderen Datenbankprogramm bearbeiten oder\r\n"
                       "keine Schreibrechte auf der Festplatte besitzen\r\n"
                       "und exportieren Sie dann die Daten erneut.\r\n"
                       "Die Daten sind inkonsistent!")
            .arg(file));
}

// The staged files are named "~FL_<name>.DBF" and "~FL_<name>.CDX".
QString stagedFileName(const QString& baseName, const QString& extension) {
    return QStringLiteral("~") + baseName + extension;
}

// The bytes that the longest name a creation writes has beside the table's
// name: the engine writes the staged table under "<its name>.tmp<process>"
// first, and a process number has up to seven digits.
int bytesAroundTheName() {
    // "~" and "FL_" make 4 characters and ".DBF.tmp4194304" makes 15, so 19 characters surround
    // the name. "FL_" stands in for every kind prefix, since all three prefixes have the same
    // length.
    return int(stagedFileName(QStringLiteral("FL_"), QStringLiteral(".DBF.tmp4194304")).size());
}

// The new table and its index under a name of their own in the same folder.
class StagedBalanceTable {
public:
    explicit StagedBalanceTable(const BalanceTableFile& target)
        : target_(target.basePath()),
          dbf_(target.folder + stagedFileName(target.baseName(), QStringLiteral(".DBF"))),
          cdx_(target.folder + stagedFileName(target.baseName(), QStringLiteral(".CDX"))) {}
    ~StagedBalanceTable() { removeFiles(); }

    bool build(int decimals) {
        // Staged files left by an earlier attempt are deleted first; one that cannot be deleted
        // stops the build instead of being reused.
        if (!removeFiles() ||
            !dbGeneralDBServer::CreateTable(dbf_, balanceTableFields(decimals), QStringLiteral("DBFCDX")))
            return fail("staged table not created");
        // The new table is opened again so that both tags go into the one .CDX file; their
        // upper-cased keys make lookups by code or id ignore case.
        dbGeneralDBServer table(dbf_, false, false, QStringLiteral("DBFCDX"));
        const bool indexed =
            table.Used() &&
            table.CreateOrder(QStringLiteral("CODE_NR"), cdx_, QStringLiteral("UPPER(CODE_NR)")) &&
            table.CreateOrder(QStringLiteral("OBJ_ID"), cdx_, QStringLiteral("UPPER(OBJ_ID)"));
        // The error is read while the table is still open, before Close.
        const QString error = table.lastError();
        table.Close();
        // fail always answers false, so the result equals indexed, and a log line appears only
        // when indexing failed.
        return indexed || fail("staged index not built: " + error);
    }

    bool replace(const BalanceTableFile& target) const {
        // The staged paths are the new pair; the target's paths, existing in any case or else new,
        // are the pair they replace.
        return TablePairSwap({dbf_, cdx_}, {target.tablePath(), target.indexPath()}).run();
    }

private:
    bool removeFiles() {
        for (const QString& file : {dbf_, cdx_}) {
            const long status = win::deleteFile(fsPath(file));
            // A file that is already absent counts as removed; any other status leaves the file in
            // the way and stops the build.
            if (status != win::StatusSuccess && status != win::StatusFileNotFound)
                return fail("staged file in the way: " + file);
        }
        return true;
    }
    bool fail(const QString& why) const {
        qCWarning(base::balanceLog) << "balance table" << target_ << why;
        return false;
    }

    QString target_;
    QString dbf_;
    QString cdx_;
};

// A file that does not exist cannot be in use, so OpenFileTable is asked only about existing
// files.
bool inUse(const QString& file) {
    return QFileInfo::exists(file) && OpenFileTable::isInUse(fsPath(file));
}

// A name too long for the files a creation makes is refused with its length
// and the limit, before the name reaches a path. The box comes once the
// writer has its answer: a refused value holds no call of the CAD side.
bool nameFitsTheFiles(const QString& name) {
    // The trimmed name is measured because balanceTableFile trims it too, so the checked length
    // matches the file name.
    const QString refusal = base::fileNameLengthRefusal(QStringLiteral("Der Name der Bilanztabelle"),
                                                        name.trimmed(), bytesAroundTheName());
    if (refusal.isEmpty())
        return true;
    qCWarning(base::balanceLog).noquote() << "refused balance table name:" << refusal;
    base::warnAfterAnswer(QStringLiteral("Fehler beim Erzeugen der Sachdatenbank!"),
                          QStringLiteral("Ich kann die Sachdatenbank nicht erzeugen.\r\n") + refusal);
    return false;
}

} // namespace

std::optional<BalanceTableRequest> acceptBalanceTable(const QString& folder, const QString& name,
                                                      const QString& decimals, const QString& kind) {
    // Length is checked first, so an overlong name gets its own message before balanceTableFile
    // sees it.
    if (!nameFitsTheFiles(name))
        return std::nullopt;
    const std::optional<BalanceTableFile> file = balanceTableFile(folder, name, kind);
    if (!file) {
        qCWarning(base::balanceLog) << "refused balance table name" << name << "of kind" << kind;
        warnRefusedBalanceTable(name, kind);
        return std::nullopt;
    }
    const std::optional<int> places = balanceDecimals(decimals);
    if (!places) {
        qCWarning(base::balanceLog) << "refused decimals" << decimals << "for" << file->basePath();
        gui::MessageService::instance().warning(
            QStringLiteral("Achtung"),
            QStringLiteral("Die Zahl der Nachkommastellen \"%1\" muss zwischen 0 und 9 liegen.")
                .arg(decimals));
        return std::nullopt;
    }
    return BalanceTableRequest{*file, *places};
}

bool createBalanceTable(const BalanceTableRequest& request) {
    const BalanceTableFile& file = request.file;
    tables::showStatusBarText(QStringLiteral("Ich erzeuge die Datenbank ") + file.basePath());
    bool created = false;
    // An empty folder, as balanceFolder gives when a project names none, is refused together with
    // an open table or index, so no open file is replaced.
    if (file.folder.isEmpty() || inUse(file.tablePath()) || inUse(file.indexPath())) {
        qCWarning(base::balanceLog) << "balance table" << file.basePath() << "is open or has no folder";
    } else {
        StagedBalanceTable staged(file);
        // replace runs only after a complete build; the destructor of staged then deletes any
        // staged files that remain.
        created = staged.build(request.decimals) && staged.replace(file);
    }
    if (!created)
        warnCreationFailed(file.basePath());
    return created;
}

bool CREATEOBJEKTDB(const QString& name, const QString& decimals, const QString& kind,
                    const QString& folder) {
    const std::optional<BalanceTableRequest> request = acceptBalanceTable(folder, name, decimals, kind);
    // A refused request has already shown its own warning, so only an accepted one can reach the
    // creation warning.
    return request && createBalanceTable(*request);
}

} // namespace tessarin::balance_tables
