#include "dde/attribute_folder.h"

#include "base/project_key.h"
#include "catalogue/catalogue_files.h"
#include "harrowin/db_general_db_server.h"

#include <QDir>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::dde {

namespace {

QString withSeparator(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

QString attributeFolder(const QString& activeProject, const std::function<bool(const QString&)>& isOpen) {
    if (activeProject.trimmed().isEmpty() || !catalogue::programFileExists(QStringLiteral("PROJEKTE.DBF")))
        return {};
    const QString key = base::projectKey(activeProject);
    dbGeneralDBServer projects(catalogue::programFile(QStringLiteral("PROJEKTE.DBF")), true, true);
    projects.SetOrder(QString());
    // A table from before keys were kept apart may hold two projects of one
    // key; only one of them can be open, and that one is meant.
    QStringList folders;
    for (projects.GoTop(); !projects.Eof(); projects.Skip()) {
        const QString name = projects.FieldGet("NAME").toString().trimmed();
        if (base::projectKey(name) != key)
            continue;
        const QString folder =
            withSeparator(QDir::fromNativeSeparators(projects.FieldGet("S_PFAD").toString().trimmed()));
        if (isOpen && isOpen(name))
            return folder;
        folders << folder;
    }
    // Of two closed projects of one key neither is meant more than the
    // other: no folder rather than the wrong project's.
    return folders.size() == 1 ? folders.first() : QString();
}

} // namespace tessarin::dde
