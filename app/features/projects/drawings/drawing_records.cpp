#include "projects/drawings/drawing_records.h"

#include "harrowin/my_server.h"
#include "harrowin/table_text.h"
#include "utility/my_dir.h"
#include "win/upper_name.h"

#include <QLoggingCategory>
#include <QThread>

using tessarin::harrowin::MyServer;
using tessarin::harrowin::ServerFilter;

namespace tessarin::drawings {

namespace {

Q_LOGGING_CATEGORY(drawingRecordsLog, "tessarin.app.drawings", QtWarningMsg)

// How long a refresh waits for another page or program to finish its own.
constexpr int kLockAttempts = 20;
constexpr int kLockPauseMs = 25;

bool lockTable(MyServer& table) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
        if (attempt > 0) {
            QThread::msleep(kLockPauseMs);
        }
        if (table.FLock()) {
            return true;
        }
    }
    return false;
}

// The record of that key exists: the seek found it, and the record found
// really is that drawing's record of that date, not one whose key only
// begins the same way.
bool hasRecord(MyServer& table, long projectNumber, const QString& fileName, const QDate& date) {
    if (!table.Seek(drawingRecordKey(projectNumber, fileName, date)) || table.Eof()) {
        return false;
    }
    return isDrawingRecord(table, projectNumber, fileName) && table.FieldGet("D_BEARB").toDate() == date;
}

bool appendRecord(MyServer& table, long projectNumber, const utility::MyDirEntry& entry, const QDate& date) {
    return table.Append() && table.FieldPut("P_NR", static_cast<qlonglong>(projectNumber)) &&
           table.FieldPut("Z_NAME", storedDrawingName(entry.name)) && table.FieldPut("D_BEARB", date) &&
           table.FieldPut("T_BEARB", entry.time) && table.SaveRecord();
}

} // namespace

QString storedDrawingName(const QString& fileName) {
    return fileName.left(kDrawingNameWidth);
}

QString drawingRecordKey(long projectNumber, const QString& fileName, const QDate& date) {
    const QString number = QString::number(projectNumber).rightJustified(8, u' ');
    const QString name = win::upperName(storedDrawingName(fileName)).leftJustified(kDrawingNameWidth, u' ');
    const QString day = date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString(8, u' ');
    return number + name + day;
}

bool isDrawingRecord(const MyServer& table, long projectNumber, const QString& fileName) {
    return !table.Eof() && table.FieldGet("P_NR").toLongLong() == projectNumber &&
           win::sameName(table.FieldGetTrim("Z_NAME").toString().trimmed(),
                         storedDrawingName(fileName).trimmed());
}

bool refreshDrawingRecords(MyServer& table, long projectNumber, const QString& folder) {
    const QList<utility::MyDirEntry> entries = utility::MyDir(folder + QStringLiteral("*.DWG"));
    if (entries.isEmpty() || !table.Used()) {
        return true;
    }
    if (!lockTable(table)) {
        return false;
    }
    table.SuspendNotification();
    table.TurboEin();
    const ServerFilter filter = table.Filter();
    table.ClearFilter();
    bool written = true;
    for (const utility::MyDirEntry& entry : entries) {
        // A file name the table cannot store gets no record rather than
        // one under a name of question marks that another file may share.
        const QString refusal = harrowin::unstorableTextRefusal(
            {{QStringLiteral("Der Zeichnungsname"), storedDrawingName(entry.name)}});
        if (!refusal.isEmpty()) {
            qCWarning(drawingRecordsLog) << refusal << folder + entry.name;
            continue;
        }
        if (!hasRecord(table, projectNumber, entry.name, entry.date)) {
            written = appendRecord(table, projectNumber, entry, entry.date) && written;
        }
        if (!hasRecord(table, projectNumber, entry.name, QDate())) {
            written = appendRecord(table, projectNumber, entry, QDate()) && written;
        }
    }
    table.Unlock();
    table.SetFilter(filter);
    table.GoTop();
    table.TurboAus();
    table.ResetNotification();
    return written;
}

} // namespace tessarin::drawings
