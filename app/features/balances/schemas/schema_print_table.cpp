/*
 * Writes, reads back and lays out the print table of the schema printout. writePrintTable deletes
 * every earlier copy that earlierFiles finds, creates the one-field table and appends one record
 * per PrintLine, with tabs for its level. If any of these steps fails, it removes the new file
 * again. readPrintTable loads the records in their stored order, and schemaReport turns each
 * record's leading tabs into an indent of a single report section. Failures of writing come back
 * as German text from cannotWrite.
 */
#include "balances/schemas/schema_print_table.h"

#include "fennick/program_folder.h"
#include "harrowin/db_general_db_server.h"
#include "win/file_operations.h"
#include "win/win_status.h"

#include <QDir>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::balance_schemas {

namespace {

const QString driver = QStringLiteral("DBFCDX");

std::filesystem::path toPath(const QString& file) {
    return std::filesystem::path(file.toStdString());
}

// Every file of the program folder that is the print table or its index,
// whatever the case of its name.
QStringList earlierFiles() {
    const QDir folder(fennick::programFolder());
    QStringList files;
    // Hidden files are listed too, and names are compared without case, so every existing copy of
    // the table or its index is removed whatever its spelling.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(printTableName, Qt::CaseInsensitive) == 0 ||
            name.compare(QStringLiteral("FLPR.CDX"), Qt::CaseInsensitive) == 0)
            files << folder.filePath(name);
    return files;
}

QString cannotWrite(const QString& reason) {
    return QStringLiteral("Die Drucktabelle %1 kann nicht angelegt werden.\r\n%2")
        .arg(QDir::toNativeSeparators(printTablePath()), reason);
}

} // namespace

QString printTablePath() {
    return QDir(fennick::programFolder()).filePath(printTableName);
}

bool writePrintTable(const QList<PrintLine>& lines, QString* error) {
    for (const QString& file : earlierFiles()) {
        const long status = win::deleteFile(toPath(file));
        // A file that is already gone counts as deleted. A sharing violation gets its own message,
        // because another program still holds the old table.
        if (status != win::StatusSuccess && status != win::StatusFileNotFound) {
            *error = cannotWrite(status == win::StatusSharingViolation
                                     ? QStringLiteral("Die alte Drucktabelle wird noch benutzt.")
                                     : QStringLiteral("Die alte Drucktabelle kann nicht gelöscht werden."));
            return false;
        }
    }
    const QString file = printTablePath();
    if (!dbGeneralDBServer::CreateTable(
            file, {{QStringLiteral("F"), QStringLiteral("C"), printFieldWidth, 0}}, driver)) {
        *error = cannotWrite(QStringLiteral("Der Ordner nimmt keine neue Datei an."));
        return false;
    }
    QString reason;
    {
        // The table lives in its own block, so it is destroyed before the failed file is deleted
        // below.
        dbGeneralDBServer table(file, false, false, driver);
        // If the table cannot be opened, the reason is set here and the loop below stops at its
        // first line.
        if (!table.Used())
            reason = table.lastError();
        for (const PrintLine& line : lines) {
            if (!reason.isEmpty())
                break;
            // The field keeps the first 250 characters of a longer line.
            const QString text = QString(line.level - 1, QLatin1Char('\t')) + line.text;
            if (!table.Append() || !table.FieldPut(QStringLiteral("F"), text.left(printFieldWidth)))
                reason = table.lastError();
        }
        if (reason.isEmpty() && table.Used() && !table.Commit())
            reason = table.lastError();
        // Close is always attempted, but its error is only kept when nothing failed before.
        if (!table.Close() && reason.isEmpty())
            reason = table.lastError();
    }
    if (!reason.isEmpty()) {
        // The half-written file is removed; the status of this deletion is not checked.
        win::deleteFile(toPath(file));
        *error = cannotWrite(reason);
        return false;
    }
    return true;
}

bool readPrintTable(QStringList* records, QString* error) {
    dbGeneralDBServer table(printTablePath(), true, true, driver);
    if (!table.Used()) {
        *error = table.lastError();
        return false;
    }
    records->clear();
    for (table.GoTop(); !table.Eof(); table.Skip()) {
        QString text = table.FieldGet(QStringLiteral("F")).toString();
        // The character field comes back padded with blanks up to its width, so the padding is cut
        // off to restore the written text.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        records->append(text);
    }
    table.Close();
    return true;
}

balances::BalanceReport schemaReport(const QStringList& records, const QString& title) {
    balances::ReportSection section{QString(), {{QStringLiteral("Flächenbilanzschema"), false}}, {}, {}};
    for (const QString& record : records) {
        int depth = 0;
        // A record "\t\tWiese" gives depth 2 and row text "Wiese"; a record made only of tabs
        // gives an empty row.
        while (depth < record.size() && record.at(depth) == QLatin1Char('\t'))
            ++depth;
        section.rows.append(QStringList{record.mid(depth)});
        section.indents.append(depth);
    }
    return {title, {section}};
}

} // namespace tessarin::balance_schemas
