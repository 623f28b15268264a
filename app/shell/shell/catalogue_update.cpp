/*
 * Brings each profile's object table up to date with the master catalogue VKRX in the program
 * folder. UPDATEOBJEKTDBS walks the profile list and runs one ProfileUpdate per table. That update
 * first widens the table's structure through a copy beside it when the master has fields the table
 * lacks. It then writes each master record into the matching record, or appends a new one. Old
 * profiles, whose table had no ALT_CODE, first get their current codes saved in ALT_CODE so that
 * the conversion table can match older codes. CHKUPDATEOBJEKTDBS runs the whole update once when
 * an UPDATE.INI marker is present.
 */
#include "shell/catalogue_update.h"

#include "base/common_helpers.h"
#include "catalogue/db_obj_prof.h"
#include "core/case_insensitive_path.h"
#include "fennick/program_folder.h"
#include "fennick/wdlg_update_objekt_dbs.h"
#include "gui/message_service.h"
#include "harrowin/whole_record.h"
#include "shell/reorganisation.h"
#include "tables/dbcodeupdate.h"
#include "tables/table_files.h"
#include "tables/table_replacement.h"
#include "win/file_operations.h"
#include "win/upper_name.h"

#include <QSet>

#include <algorithm>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::shell {

namespace {

const QString kAltCode = QStringLiteral("ALT_CODE");
const QString kCodeNr = QStringLiteral("CODE_NR");
const QString kDriver = QStringLiteral("DBFCDX");

QVariantList structureRows(const FieldList& fields) {
    QVariantList rows;
    for (const FieldDescriptor& field : fields) {
        // Name, type, length and decimals make one row, so the comparison below works on whole
        // descriptors with upper-cased names.
        rows << QVariant(QVariantList{field.name.toUpper(), field.type, field.length, field.decimals});
    }
    return rows;
}

// The master's fields that the table lacks, by whole name.
QStringList newFieldNames(const FieldList& master, const FieldList& table) {
    QStringList names;
    // ADIFF gets the master's rows against the table's, and only the name of each returned row is
    // kept.
    for (const QVariant& row : base::ADIFF(structureRows(master), structureRows(table))) {
        names << row.toList().value(0).toString();
    }
    return names;
}

bool hasMemo(const FieldList& fields) {
    for (const FieldDescriptor& field : fields) {
        if (field.type.trimmed().toUpper() == QLatin1String("M")) {
            return true;
        }
    }
    return false;
}

// Renews the table's structure beside it and swaps only a complete copy in.
bool renewStructure(const QString& folder, const QString& table, const FieldList& master) {
    const QString newTable = table + QStringLiteral("_New");
    // Any _New files already there are erased first, so CreateTable starts without them.
    tables::eraseTableFile(folder + newTable + QStringLiteral(".DBF"));
    tables::eraseTableFile(folder + newTable + QStringLiteral(".FPT"));
    if (!dbGeneralDBServer::CreateTable(folder + newTable, master, kDriver)) {
        return false;
    }
    long expected = 0;
    bool copied = false;
    {
        MyServer source(folder + table, false, true, kDriver);
        MyServer copy(folder + newTable, false, false, kDriver);
        if (source.Used() && copy.Used()) {
            source.SetOrder(QString());
            expected = source.Count();
            // The copy counts only when AppendDB succeeds and the record counts agree; for
            // example, 1200 source records must give 1200 in the copy.
            copied = copy.AppendDB(source) && copy.Count() == expected;
        }
    }
    if (!copied) {
        // Only the copy's .DBF is erased here; the original table has not been touched.
        tables::eraseTableFile(folder + newTable + QStringLiteral(".DBF"));
        return false;
    }
    const tables::TableReplacement replacement{folder, table, newTable, QStringLiteral(".FPT"),
                                               hasMemo(master)};
    // hasMemo tells the replacement whether the .FPT memo file is part of the swap.
    if (replacement.run() != tables::TableReplacement::Result::Replaced) {
        return false;
    }
    // The old index describes the old file; the orders are built again below.
    tables::eraseTableFile(folder + table + QStringLiteral(".CDX"));
    return true;
}

// The update of one profile's table, record by record from the master.
class ProfileUpdate {
public:
    ProfileUpdate(MyServer& master, const FieldList& masterFields, tables::DBCODEUPDATE& conversion,
                  fennick::WDLGUPDATEOBJEKTDBS& progress)
        : master_(master), masterFields_(masterFields), conversion_(conversion), progress_(progress) {}

    // False when the table could not be renewed; it is then as it was.
    bool run(const QString& folder, const QString& table) {
        QStringList newFields;
        {
            MyServer probe(folder + table, true, true, kDriver);
            if (!probe.Used()) {
                return false;
            }
            // FieldPos answers 0 for a missing field, so a table without ALT_CODE is an old
            // profile.
            oldProfile_ = probe.FieldPos(kAltCode) == 0;
            // New fields are looked for only when the master has more fields than the table; equal
            // counts with different fields renew nothing.
            if (masterFields_.size() > probe.FCount()) {
                newFields = newFieldNames(masterFields_, probe.DBStruct());
            }
        }
        // A table that could not be renewed stays exactly as it was.
        if (!newFields.isEmpty() && !renewStructure(folder, table, masterFields_)) {
            return false;
        }
        MyServer target(folder + table, true, false, kDriver);
        if (!target.Used()) {
            return false;
        }
        target.SuspendNotification();
        // Checked again after the widening, which can have added ALT_CODE from the master.
        hasAltCode_ = target.FieldPos(kAltCode) > 0;
        if (oldProfile_ && !hasAltCode_) {
            // Without ALT_CODE an old profile cannot be matched; it stays.
            return true;
        }
        newFields_ = newFields;
        if (oldProfile_) {
            // Each record's current CODE_NR is copied to ALT_CODE before the master overwrites
            // codes, so the older codes stay findable through the alt_code order.
            for (target.GoTop(); !target.Eof(); target.Skip()) {
                if (!(target.FieldPut(kAltCode, target.FieldGet(kCodeNr)) && target.SaveRecord())) {
                    return false;
                }
            }
        }
        target.CreateOrder(kCodeNr, folder + table, QStringLiteral("UPPER(CODE_NR)"));
        if (hasAltCode_) {
            target.CreateOrder(QStringLiteral("alt_code"), folder + table, QStringLiteral("upper(ALT_CODE)"));
        }
        target.SetOrder(kCodeNr);
        // written_ holds the record numbers written in this run, so two master codes never land on
        // the same record.
        written_.clear();
        long j = 0;
        for (master_.GoTop(); !master_.Eof(); master_.Skip()) {
            ++j;
            progress_.SATZ(j);
            progress_.UPDATEBARSATZ(j);
            if (!updateRecord(target)) {
                target.ResetNotification();
                return false;
            }
        }
        target.ResetNotification();
        return true;
    }

private:
    // The seek's position alone is not relied on: only a record whose trimmed, upper-cased field
    // equals the key counts, and an empty key never matches.
    static bool seekWhole(MyServer& table, const QString& key, const QString& field) {
        return !key.isEmpty() && table.Seek(key) &&
               win::upperName(table.FieldGetTrim(field).toString()) == key;
    }

    // The record for the master's current designation: by its own code, else
    // for an old profile through the conversion table's older code.
    bool findRecord(MyServer& target) {
        const QString code = win::upperName(master_.FieldGetTrim(kCodeNr).toString());
        if (seekWhole(target, code, kCodeNr)) {
            return true;
        }
        // Only an old profile falls back to the conversion table: the master code is looked up as
        // CODE_JOP, and its CODE_14 is then sought in the alt_code order.
        if (!oldProfile_ || !seekWhole(conversion_, code, QStringLiteral("CODE_JOP"))) {
            return false;
        }
        const QString older = win::upperName(conversion_.FieldGetTrim("CODE_14").toString());
        target.SetOrder(QStringLiteral("alt_code"));
        const bool found = seekWhole(target, older, kAltCode);
        // The CODE_NR order is restored whatever the result, since the next master record seeks by
        // it.
        target.SetOrder(kCodeNr);
        // If an older code leads to a record already written in this run, the later code is
        // appended as a new record. For example, this happens when 12345 and 12346 both convert to
        // record 7.
        if (found && written_.contains(target.RecNo())) {
            base::LOGGING(
                QStringLiteral("Katalog-Update: %1 und ein früherer Code führen zu %2; %1 wird angefügt.")
                    .arg(code, older));
            return false;
        }
        return found;
    }

    // False when the record could not be written; a new one is then not
    // appended at all.
    bool updateRecord(MyServer& target) {
        const bool found = findRecord(target);
        // A found record changed by the user (USERMOD true) keeps its values and gets only the
        // fields that the widening added.
        const bool write = !found || !target.FieldGet("USERMOD").toBool();
        QList<std::pair<QString, QVariant>> values;
        for (const FieldDescriptor& field : masterFields_) {
            const QString name = field.name.toUpper();
            // ALT_CODE is never taken from the master, and fields the target lacks are skipped.
            if (name == kAltCode || target.FieldPos(name) == 0) {
                continue;
            }
            if (write || newFields_.contains(name)) {
                values.append({name, master_.FieldGet(name)});
            }
        }
        // all_of stops at the first FieldPut that fails, and SaveRecord runs only when all puts
        // succeeded.
        const bool written = found ? std::all_of(values.begin(), values.end(),
                                                 [&target](const auto& value) {
                                                     return target.FieldPut(value.first, value.second);
                                                 }) &&
                                         target.SaveRecord()
                                   : harrowin::appendWholeRecord(target, values);
        if (!written) {
            base::LOGGING(QStringLiteral("Katalog-Update: %1 nicht geschrieben: %2")
                              .arg(master_.FieldGetTrim(kCodeNr).toString(), target.lastError()));
            // Refresh runs after the failure, and false ends the update of the whole profile.
            target.Refresh();
            return false;
        }
        // A record kept by the user is not marked, so an older code may still lead to it.
        if (write) {
            written_.insert(target.RecNo());
        }
        return true;
    }

    MyServer& master_;
    const FieldList& masterFields_;
    tables::DBCODEUPDATE& conversion_;
    fennick::WDLGUPDATEOBJEKTDBS& progress_;
    bool oldProfile_ = false;
    bool hasAltCode_ = false;
    QStringList newFields_;
    QSet<long> written_;
};

} // namespace

QStringList UPDATEOBJEKTDBS() {
    const QString folder = fennick::programFolder();
    MyServer master(folder + QStringLiteral("VKRX"), true, true, kDriver);
    // Without the master nothing is updated, and the empty list reports no failed profile.
    if (!master.Used()) {
        return {};
    }
    const FieldList masterFields = master.DBStruct();
    catalogue::dbObjProf profiles;
    fennick::WDLGUPDATEOBJEKTDBS progress;
    const long profileCount = profiles.Count();
    progress.ANZAHLDATEIEN(static_cast<std::uint32_t>(profileCount));
    progress.ANZAHLSAETZE(static_cast<std::uint32_t>(master.Count()));
    master.SuspendNotification();
    tables::DBCODEUPDATE conversion;
    // The conversion table is ordered by CODE_JOP, the field findRecord seeks it by.
    conversion.SetOrder(QStringLiteral("CODE_JOP"));

    QStringList failed;
    if (profileCount > 0) {
        progress.show();
        long i = 0;
        for (profiles.GoTop(); !profiles.Eof(); profiles.Skip()) {
            ++i;
            const QString name = profiles.FieldGetTrim("NAME").toString();
            progress.DATEI(name);
            progress.UPDATEBARDATEI(i);
            const QString table = profiles.FieldGetTrim("DATEI").toString();
            ProfileUpdate update(master, masterFields, conversion, progress);
            // A profile with no table file name counts as failed, like one whose update returned
            // false.
            if (table.isEmpty() || !update.run(folder, table)) {
                failed << name;
            }
        }
        progress.close();
    }
    master.ResetNotification();
    if (!failed.isEmpty()) {
        gui::MessageService::instance().warning(
            QStringLiteral("Katalog-Update"),
            QStringLiteral(
                "Der Katalog dieser Profile konnte nicht erneuert werden und ist unverändert:\r\n") +
                failed.join(QStringLiteral("\r\n")));
    }
    return failed;
}

void CHKUPDATEOBJEKTDBS() {
    const QString folder = fennick::programFolder();
    const auto marker = findExistingPath((folder + QStringLiteral("UPDATE.INI")).toStdString());
    if (!marker) {
        return;
    }
    UPDATEOBJEKTDBS();
    // The marker is deleted even when profiles failed, so the update does not run again at the
    // next check; a reorganisation request follows for the folder.
    win::deleteFile(*marker);
    writeReorgRequest(folder);
}

} // namespace tessarin::shell
