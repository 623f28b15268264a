/*
 * Implements the dictionary callbacks that MyServer calls. CHKSTRUCFROMDIC compares a table's
 * field names with its dictionary layout. When they differ, it creates a "_New" table through
 * CREATEFROMDIC and appends every old record, including deleted ones. It then fills the defaults
 * of the fields GETNEWFIELDS reports and hands the files to TableReplacement when the record
 * counts match. Afterwards the CDX or NTX index file is erased whether or not the table was
 * replaced. Each method that reads the dictionary closes its DBSTRUCTURE before every return.
 */
#include "tables/table_upgrade.h"

#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "tables/dbstructure.h"
#include "tables/default_value.h"
#include "tables/status_bar_text.h"
#include "tables/table_files.h"
#include "tables/table_folder.h"
#include "tables/table_replacement.h"
#include "tables/text_rules.h"
#include "tables/upgrade_progress_dialog.h"

#include <QFileInfo>
#include <QSet>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::tables {

using namespace tessarin::tables;

namespace {

// An empty driver name means DBFCDX, so the memo and index choices below follow the CDX rules.
QString driverOrDefault(const QString& driver) {
    return driver.isEmpty() ? QStringLiteral("DBFCDX") : driver;
}

bool isCdx(const QString& driver) {
    return driver.contains(QLatin1String("CDX"), Qt::CaseInsensitive);
}

bool isNtx(const QString& driver) {
    return driver.contains(QLatin1String("NTX"), Qt::CaseInsensitive);
}

// The memo extension of a driver, "" when the driver is neither.
QString memoExtension(const QString& driver) {
    // CDX is tested first, so a driver name containing both CDX and NTX gets ".FPT".
    if (isCdx(driver)) {
        return QStringLiteral(".FPT");
    }
    return isNtx(driver) ? QStringLiteral(".DBT") : QString();
}

QSet<QString> comparableNames(const FieldList& fields) {
    QSet<QString> names;
    for (const FieldDescriptor& field : fields) {
        names.insert(comparableName(field.name));
    }
    return names;
}

// The table already has the dictionary's fields: the same number and the same
// names. Types and lengths are not compared, and neither is the order.
bool sameFieldNames(const FieldList& table, const FieldList& dictionary) {
    // Sets drop duplicates, so the size check keeps a table with fields {A, A} from matching a
    // dictionary with {A}.
    return table.size() == dictionary.size() && comparableNames(table) == comparableNames(dictionary);
}

QString statusText(long field, long fields, long recno, long records) {
    // Field numbers are padded to 3 characters and record numbers to 6, e.g. field 2 of 5 at
    // record 40 of 1200.
    return QStringLiteral("Ich aktualisiere Feld %1 von %2, Satz %3 von %4")
        .arg(field, 3)
        .arg(fields, 3)
        .arg(recno, 6)
        .arg(records, 6);
}

// Puts the dictionary defaults of the new fields into every record of the
// freshly filled temporary table, deleted records included. False when a
// record could not be written: the temporary table is then not whole.
bool fillDefaults(MyServer& temp, DBSTRUCTURE& reader, const QString& dictionaryName,
                  const FieldList& newFields, long newCount, UpgradeProgress* progress) {
    const long n = newFields.size();
    for (long i = 1; i <= n; ++i) {
        const FieldDescriptor& field = newFields.at(i - 1);
        const QString fieldName = trimRight(field.name);
        const QString defaultText = reader.GETDEFAULTVALUE(dictionaryName, field.name);
        if (progress) {
            progress->setDATEI(fieldName);
            progress->UPDATEBARDATEI(i);
        }
        // A field without a dictionary default keeps what the append left in it; only the bar of
        // files moves on.
        if (defaultText.isEmpty()) {
            continue;
        }
        const QVariant value = defaultValueForType(field.type, defaultText);
        temp.GoTop();
        while (!temp.Eof()) {
            const long recno = temp.RecNo();
            if (progress) {
                progress->setSATZ(recno);
                progress->UPDATEBARSATZ(recno);
            }
            // The status bar shows only writes that FieldPut accepted, but the record is saved
            // either way.
            if (temp.FieldPut(fieldName, value)) {
                showStatusBarText(statusText(i, n, recno, newCount));
            }
            // A failed save stops the whole fill at once, leaving the later records and fields
            // unfilled.
            if (!temp.SaveRecord()) {
                return false;
            }
            // A failed Skip ends this field's pass as if at the end; the next field still starts
            // from the top.
            if (!temp.Skip()) {
                break;
            }
        }
        temp.GoTop();
    }
    return true;
}

void warnNotUpdated(const QString& table, const QString& why = QString()) {
    QString text = QStringLiteral("Ich konnte die Datei %1 nicht aktualisieren!").arg(table);
    if (!why.isEmpty()) {
        text += QStringLiteral("\r\n") + why;
    }
    tessarin::gui::MessageService::instance().warning(QStringLiteral("Datenprüfung"), text);
}

} // namespace

// The server passed in is not used; the table is opened again by name from the program folder.
bool TableUpgrade::CHKSTRUCFROMDIC(MyServer&, const QString& tableName, const QString& driverName,
                                   const QString& dictionaryName, bool* updated) {
    const QString driver = driverOrDefault(driverName);
    QString table = tableName.trimmed();
    // A trailing ".DBF" in any case is dropped, so "Projekte.dbf" and "Projekte" name the same
    // table.
    if (table.endsWith(QLatin1String(".DBF"), Qt::CaseInsensitive)) {
        table.chop(4);
    }
    DBSTRUCTURE reader;
    // Only a null name falls back to the table name; an empty but non-null name is passed on as
    // given.
    const QString dictionary = dictionaryName.isNull() ? table : dictionaryName;
    const QString folder = tessarin::fennick::programFolder();

    // Every file of the upgrade is the program folder's, whatever the caller
    // gave as folder.
    MyServer old(folder + QFileInfo(table).fileName(), true, false, driver);
    if (!old.Used()) {
        reader.CLOSE();
        return false;
    }
    const long oldCount = RECCOUNT(old);
    table = old.FileSpec().completeBaseName();

    bool result = false;
    const FieldList tableFields = old.DBStruct();
    const FieldList dictionaryFields = reader.GETSTRUCTURE(dictionary);
    // Matching names count as up to date: true is returned without touching any file or *updated.
    if (sameFieldNames(tableFields, dictionaryFields)) {
        old.Close();
        reader.CLOSE();
        return true;
    }

    const FieldList newFields = GETNEWFIELDS(dictionaryFields, tableFields);
    bool dictionaryHasMemo = false;
    for (const FieldDescriptor& field : dictionaryFields) {
        // A field of type "M" after trimming and upper-casing means the new table carries a memo
        // file.
        dictionaryHasMemo = dictionaryHasMemo || field.type.trimmed().toUpper() == QLatin1String("M");
    }
    const QString newTable = table + QStringLiteral("_New");
    // The new name holds no separator, so CREATEFROMDIC puts the "_New" table in the program
    // folder.
    if (!CREATEFROMDIC(old, newTable, driver, dictionary)) {
        old.Close();
        reader.CLOSE();
        return false;
    }

    MyServer temp(folder + newTable, false, false, driver);
    temp.SuspendNotification();
    const bool deletedWereHidden = dbGeneralDBServer::DeletedHidden();
    // The fill relies on deleted records being visible so that it reaches them too; the old
    // setting is restored after the replacement.
    dbGeneralDBServer::SetDeletedHidden(false);
    // In record order, so the records keep their numbers.
    old.SetOrder(QString());
    // If the temporary table did not open or the append failed, the fill and the replacement are
    // skipped and the result stays false.
    if (temp.Used() && temp.AppendDB(old)) {
        const long newCount = RECCOUNT(temp);
        const long n = newFields.size();
        std::unique_ptr<UpgradeProgress> progress = makeProgress();
        if (progress) {
            progress->setANZAHLDATEIEN(n);
            progress->setANZAHLSAETZE(newCount);
            progress->show();
        }
        // Set only after a successful append; it says whether any field was new, not whether the
        // table was replaced.
        if (updated) {
            *updated = n > 0;
        }
        const bool filled = fillDefaults(temp, reader, dictionary, newFields, newCount, progress.get());
        if (progress) {
            progress->end();
        }
        temp.ResetNotification();
        temp.Close();
        old.Close();

        // A temporary table that lacks defaults does not replace the old one.
        if (!filled) {
            warnNotUpdated(table);
        } else if (oldCount == newCount) {
            const TableReplacement replacement{folder, table, newTable, memoExtension(driver),
                                               dictionaryHasMemo && !memoExtension(driver).isEmpty()};
            QString why;
            const TableReplacement::Result replaced = replacement.run(&why);
            result = replaced == TableReplacement::Result::Replaced;
            // BackupFailed returns false silently; only a failed replacement warns, with
            // TableReplacement's reason.
            if (replaced == TableReplacement::Result::ReplaceFailed) {
                warnNotUpdated(table, why);
            }
        }
    }
    dbGeneralDBServer::SetDeletedHidden(deletedWereHidden);
    if (temp.Used()) {
        temp.ResetNotification();
        temp.Close();
        old.Close();
    }

    // The table classes build the index file again when they open the table.
    old.Close();
    if (isCdx(driver)) {
        eraseTableFile(folder + table + QStringLiteral(".CDX"));
    } else if (isNtx(driver)) {
        eraseTableFile(folder + table + QStringLiteral(".NTX"));
    }
    old.Close();
    reader.CLOSE();
    return result;
}

bool TableUpgrade::CREATEFROMDIC(MyServer&, const QString& table, const QString& driverName,
                                 const QString& dictionaryName) {
    const QString driver = driverOrDefault(driverName);
    DBSTRUCTURE reader;
    QString dictionary = dictionaryName;
    // With a null dictionary name, the table name minus a trailing "_NEW" in any case is used,
    // e.g. "DODIRID_New" reads "DODIRID".
    if (dictionary.isNull()) {
        dictionary = table;
        if (dictionary.endsWith(QLatin1String("_NEW"), Qt::CaseInsensitive)) {
            dictionary.chop(4);
        }
    }
    const FieldList fields = reader.GETSTRUCTURE(dictionary);
    bool created = false;
    // An empty dictionary layout creates nothing and returns false.
    if (!fields.isEmpty()) {
        QString file = table;
        // A name with a separator is taken as a path with backslashes turned into slashes; a bare
        // name goes into the program folder.
        if (file.contains(QLatin1Char('\\')) || file.contains(QLatin1Char('/'))) {
            file.replace(QLatin1Char('\\'), QLatin1Char('/'));
        } else {
            file = tessarin::fennick::programFolder() + file;
        }
        created = dbGeneralDBServer::CreateTable(file, fields, driver);
    }
    reader.CLOSE();
    return created;
}

bool TableUpgrade::CHKINDEXFROMDIC(MyServer& server, const QString& dictionaryName) {
    DBSTRUCTURE reader;
    bool created = false;
    // Orders are created in dictionary order and stop at the first failure; a dictionary without
    // orders gives false.
    for (const IndexDescriptor& order : reader.GETINDEX(dictionaryName)) {
        created = server.CreateOrder(order.name, order.file, order.key);
        if (!created) {
            break;
        }
    }
    reader.CLOSE();
    return created;
}

FieldList TableUpgrade::GETNEWFIELDS(const FieldList& dictionaryFields, const FieldList& tableFields) {
    // Names are compared trimmed and upper-cased, so " name " matches "NAME"; the missing fields
    // keep the dictionary's order.
    const QSet<QString> present = comparableNames(tableFields);
    FieldList missing;
    for (const FieldDescriptor& field : dictionaryFields) {
        if (!present.contains(comparableName(field.name))) {
            missing.append(field);
        }
    }
    return missing;
}

long TableUpgrade::RECCOUNT(MyServer& server) {
    // The current record is restored after GoTop, with notifications suspended, so callers see no
    // movement.
    const long recno = server.RecNo();
    server.SuspendNotification();
    server.GoTop();
    const long count = server.RecCount();
    server.GoTo(recno);
    server.ResetNotification();
    return count;
}

std::unique_ptr<UpgradeProgress> TableUpgrade::makeProgress() {
    // Virtual so a subclass can return another display or null; with null the upgrade reports
    // nothing.
    return std::make_unique<UpgradeProgressDialog>();
}

void installDictionary() {
    // One static instance for the program's run, so the pointer given to SetDictionary stays valid
    // on every call.
    static TableUpgrade upgrade;
    MyServer::SetDictionary(&upgrade);
}

} // namespace tessarin::tables
