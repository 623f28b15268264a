/*
 * Reads the project table into plain ProjectRecord values and decides, for each record, whether
 * its project can be reached from this computer. readProjectTable opens the table in PROJEKTE
 * order and passes it to readProjectRecords. That function walks every record from the top and
 * then puts the table back on the record it started from. thisComputer supplies the name that
 * reachOf compares with a project's creator.
 */
#include "projects/project_records.h"

#include "base/common_helpers.h"
#include "base/init_globals.h"
#include "harrowin/db_general_db_server.h"
#include "tables/pm_db.h"

#include <QSysInfo>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::projects {

namespace {

QString trimmedText(const dbGeneralDBServer& table, const QString& field) {
    return table.FieldGet(field).toString().trimmed();
}

ProjectRecord currentRecord(const dbGeneralDBServer& table) {
    ProjectRecord record;
    record.recNo = table.RecNo();
    record.number = table.FieldGet(QStringLiteral("P_NR")).toLongLong();
    record.name = trimmedText(table, QStringLiteral("NAME"));
    record.info = table.FieldGet(QStringLiteral("INFO")).toString();
    record.creator = trimmedText(table, QStringLiteral("ERZEUGER"));
    record.lastWrite = table.FieldGet(QStringLiteral("LASTWRITE")).toDate();
    record.lastTime = trimmedText(table, QStringLiteral("LASTTIME"));
    // Each folder path is stored at its ProjectFolder's index, read from the field that
    // folderField names for that folder.
    for (ProjectFolder folder : kProjectFolders) {
        record.folders.at(static_cast<std::size_t>(folder)) = trimmedText(table, folderField(folder));
    }
    return record;
}

} // namespace

ProjectReach reachOf(const ProjectRecord& project, const QString& computerName) {
    const QString drawings = project.folder(ProjectFolder::Zeichnungen);
    // Only the drawings folder decides reachability, and an empty path counts as missing.
    if (!drawings.isEmpty() && base::ISDIR(drawings)) {
        return ProjectReach::Reachable;
    }
    // The creator is compared case-insensitively, so a creator of "pc1" still counts as this
    // computer when it is named "PC1".
    return project.creator.compare(computerName, Qt::CaseInsensitive) == 0 ? ProjectReach::MissingHere
                                                                           : ProjectReach::MissingElsewhere;
}

QList<ProjectRecord> readProjectRecords(dbGeneralDBServer& table) {
    QList<ProjectRecord> records;
    if (!table.Used()) {
        return records;
    }
    // The starting position is saved so that walking with GoTop and Skip does not leave a shared
    // table object moved.
    const long standing = table.RecNo();
    for (table.GoTop(); !table.Eof(); table.Skip()) {
        records << currentRecord(table);
    }
    table.GoTo(standing);
    return records;
}

QList<ProjectRecord> readProjectTable() {
    tables::PM_DB table;
    // An unopened table and an order that cannot be set both give an empty list, the same as a
    // table without records.
    if (!table.Used() || !table.SetOrder(QStringLiteral("PROJEKTE"))) {
        return {};
    }
    return readProjectRecords(table);
}

QString thisComputer() {
    const QString published = base::programState().computerName;
    // The name published in the program state wins, and the host name is used only when that name
    // is empty.
    return published.isEmpty() ? QSysInfo::machineHostName() : published;
}

} // namespace tessarin::projects
