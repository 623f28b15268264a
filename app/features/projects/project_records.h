#pragma once
// The records of the project table as the explorer and the dialogs list
// them: read once, in name order, into plain values, so that the views work
// on what was read and the table can be closed.
#include "features/tessarin_app_features_export.h"
#include "projects/project_folders.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tessarin::harrowin {
class dbGeneralDBServer;
} // namespace tessarin::harrowin

namespace tessarin::projects {

struct ProjectRecord {
    long recNo = 0;
    long number = 0; // P_NR
    QString name;    // trimmed NAME
    QString info;
    QString creator; // trimmed ERZEUGER, the computer the project was made on
    QDate lastWrite;
    QString lastTime;
    std::array<QString, 6> folders; // trimmed, by ProjectFolder

    const QString& folder(ProjectFolder which) const { return folders.at(static_cast<std::size_t>(which)); }
};

// Whether a project can be worked with from this computer: its drawings
// folder exists; when it does not, the creating computer still shows the
// project (as unreachable, so that its owner can delete it), others leave
// it out.
enum class ProjectReach { Reachable, MissingHere, MissingElsewhere };
ProjectReach reachOf(const ProjectRecord& project, const QString& computerName);

// Every record of `table` in the order in force, from the first to the
// last; the table stands on the record it stood on before.
TESSARIN_APP_FEATURES_EXPORT QList<ProjectRecord> readProjectRecords(harrowin::dbGeneralDBServer& table);

// Every project of the program's project table in name order; nothing when
// the table cannot be opened.
QList<ProjectRecord> readProjectTable();

// The name of this computer, as the project table's ERZEUGER holds it.
TESSARIN_APP_FEATURES_EXPORT QString thisComputer();

} // namespace tessarin::projects
