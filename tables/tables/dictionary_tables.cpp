/*
 * Writes a dictionary description as the three DBFCDX tables DATABASE, STRUCTURE and INDEX, linked
 * by the table number in NR. It also seeds a folder from the program's .txt resources. writeTable
 * does the same for each table: it erases the old .CDX, creates the .DBF, opens it, appends rows
 * through a fill callback, and closes it. installDictionaryTables acts only when DATABASE.DBF is
 * absent.
 */
#include "tables/dictionary_tables.h"

#include "harrowin/db_general_db_server.h"
#include "tables/table_files.h"
#include "tables/table_folder.h"

#include <QDir>
#include <QFile>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;

namespace tessarin::tables {

namespace {

const QString kDriver = QStringLiteral("DBFCDX");

// The widths of the fields that the reader does not fix are ours: field names
// of dBASE are at most ten characters, key expressions of the catalogue
// tables fit in 120.
const FieldList kDatabaseFields{{"NR", "N", 4, 0}, {"NAME", "C", 20, 0}};
// appendRow writes values by position, so each row's values must follow the column order of these
// lists.
const FieldList kStructureFields{{"NR", "N", 4, 0},     {"NAME", "C", 10, 0}, {"TYPE", "C", 1, 0},
                                 {"LENGTH", "N", 3, 0}, {"DECS", "N", 2, 0},  {"DEFAULT", "C", 60, 0}};
const FieldList kIndexFields{
    {"NR", "N", 4, 0}, {"FILENAME", "C", 40, 0}, {"INDEXNAME", "C", 10, 0}, {"INDEXKEY", "C", 120, 0}};

// Values go into fields 1 to n in order. It stops at the first failed put, leaving the appended
// record partly filled.
bool appendRow(dbGeneralDBServer& table, const QVariantList& values) {
    if (!table.Append()) {
        return false;
    }
    for (int i = 0; i < values.size(); ++i) {
        if (!table.FieldPut(i + 1, values.at(i))) {
            return false;
        }
    }
    return true;
}

// Creates one table in `folder` and fills it with the rows `fill` appends.
template <typename Fill>
bool writeTable(const QString& folder, const QString& base, const FieldList& fields, Fill fill) {
    const QString file = folder + base + QStringLiteral(".DBF");
    // The old index is erased before the table is created; if erasing fails, nothing is created.
    if (!eraseTableFile(folder + base + QStringLiteral(".CDX")) ||
        !dbGeneralDBServer::CreateTable(file, fields, kDriver)) {
        return false;
    }
    dbGeneralDBServer table(file, false, false, kDriver);
    if (!table.Used()) {
        return false;
    }
    // The table is closed even when filling failed. The result is true only when both filling and
    // closing succeed.
    const bool filled = fill(table);
    return table.Close() && filled;
}

QString withSeparator(const QString& folder) {
    // Adds a trailing '/' when missing, e.g. "data" becomes "data/"; a path ending in a backslash
    // still gets a '/' added.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

bool writeDictionaryTables(const QString& folderName, const DictionaryDescription& description) {
    const QString folder = withSeparator(folderName);
    // All three tables are attempted even when an earlier one fails, so a failure can leave new
    // and old tables side by side.
    const bool databaseWritten =
        writeTable(folder, QStringLiteral("DATABASE"), kDatabaseFields, [&](dbGeneralDBServer& table) {
            for (const DictionaryTable& entry : description) {
                if (!appendRow(table, {entry.number, entry.name})) {
                    return false;
                }
            }
            return true;
        });
    const bool structureWritten =
        writeTable(folder, QStringLiteral("STRUCTURE"), kStructureFields, [&](dbGeneralDBServer& table) {
            for (const DictionaryTable& entry : description) {
                // One STRUCTURE row per field, each repeating its table's number in NR.
                for (const DictionaryField& f : entry.fields) {
                    if (!appendRow(table, {entry.number, f.field.name, f.field.type, f.field.length,
                                           f.field.decimals, f.defaultText})) {
                        return false;
                    }
                }
            }
            return true;
        });
    const bool indexWritten =
        writeTable(folder, QStringLiteral("INDEX"), kIndexFields, [&](dbGeneralDBServer& table) {
            for (const DictionaryTable& entry : description) {
                for (const IndexDescriptor& order : entry.orders) {
                    if (!appendRow(table, {entry.number, order.file, order.name, order.key})) {
                        return false;
                    }
                }
            }
            return true;
        });
    return databaseWritten && structureWritten && indexWritten;
}

DictionaryDescription installedDictionary() {
    DictionaryDescription description;
    const QDir resources(QStringLiteral(":/tessarin/dictionary"));
    // Files are read in name order, so the tables of the resulting list keep a fixed order.
    for (const QString& name : resources.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) {
        QFile file(resources.filePath(name));
        QString error;
        // Any unreadable or malformed file discards everything read so far and yields an empty
        // description; the parse error text is dropped.
        if (!file.open(QIODevice::ReadOnly) ||
            !parseDictionaryText(QString::fromUtf8(file.readAll()), description, error)) {
            return {};
        }
    }
    return description;
}

bool installDictionaryTables(const QString& folderName) {
    const QString folder = withSeparator(folderName);
    // An existing DATABASE.DBF counts as installed, even when STRUCTURE.DBF or INDEX.DBF is
    // missing.
    if (fileExists(folder + QStringLiteral("DATABASE.DBF"))) {
        return true;
    }
    const DictionaryDescription description = installedDictionary();
    // An empty description gives false without writing anything.
    return !description.isEmpty() && writeDictionaryTables(folder, description);
}

} // namespace tessarin::tables
