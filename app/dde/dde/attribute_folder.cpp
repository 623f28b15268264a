#include "dde/attribute_folder.h"

#include "base/project_key.h"
#include "catalogue/catalogue_files.h"
#include "harrowin/db_general_db_server.h"

#include <QDir>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::dde {

namespace {

QString folderOf(const dbGeneralDBServer& projects) {
    const QString folder = QDir::fromNativeSeparators(projects.FieldGet("S_PFAD").toString().trimmed());
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString attributeFolder(const QString& activeProject, const std::function<long(const QString&)>& openRecord) {
    if (activeProject.trimmed().isEmpty() || !catalogue::programFileExists(QStringLiteral("PROJEKTE.DBF")))
        return {};
    const QString key = base::projectKey(activeProject);
    dbGeneralDBServer projects(catalogue::programFile(QStringLiteral("PROJEKTE.DBF")), true, true);
    projects.SetOrder(QString());
    // The open window's project, also where a table from before keys were
    // kept apart holds a second project of that key, or where another
    // project took the name after this one was renamed elsewhere.
    if (const long record = openRecord ? openRecord(key) : 0; record > 0)
        return projects.GoTo(record) && !projects.Eof() && !projects.Deleted() ? folderOf(projects)
                                                                               : QString();
    QStringList folders;
    for (projects.GoTop(); !projects.Eof(); projects.Skip()) {
        if (base::projectKey(projects.FieldGet("NAME").toString().trimmed()) == key)
            folders << folderOf(projects);
    }
    // Of two closed projects of one key neither is meant more than the
    // other: no folder rather than the wrong project's.
    return folders.size() == 1 ? folders.first() : QString();
}

} // namespace tessarin::dde
