#include "dde/attribute_folder.h"

#include "base/common_helpers.h"
#include "catalogue/catalogue_files.h"
#include "harrowin/db_general_db_server.h"
#include "tables/text_rules.h"

#include <QDir>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::dde {

namespace {

// A project name as the main window stores the active one.
QString projectKey(const QString& name) {
    return tables::upperName(base::STRNOUMLAUT(name.trimmed()).replace(u' ', u'_'));
}

} // namespace

QString attributeFolder(const QString& activeProject) {
    if (activeProject.trimmed().isEmpty() || !catalogue::programFileExists(QStringLiteral("PROJEKTE.DBF")))
        return {};
    const QString key = projectKey(activeProject);
    dbGeneralDBServer projects(catalogue::programFile(QStringLiteral("PROJEKTE.DBF")), true, true);
    projects.SetOrder(QString());
    if (!projects.Locate([&key](dbGeneralDBServer& table) {
            return projectKey(table.FieldGet("NAME").toString()) == key;
        }))
        return {};
    QString folder = QDir::fromNativeSeparators(projects.FieldGet("S_PFAD").toString().trimmed());
    if (folder.isEmpty())
        return {};
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace tessarin::dde
