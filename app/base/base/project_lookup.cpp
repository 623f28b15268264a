#include "base/project_lookup.h"

#include "tables/pm_db.h"
#include "win/upper_name.h"

namespace tessarin::base {

bool seekProject(tables::PM_DB& projects, const QString& searchName) {
    if (searchName.isEmpty() || !projects.Used() || !projects.SetOrder(QStringLiteral("PROJEKTE"))) {
        return false;
    }
    // A seek matches by the key's beginning; only the whole name counts.
    return projects.Seek(searchName) &&
           win::upperName(projects.FieldGetTrim("NAME").toString()) == searchName;
}

std::optional<ProjectRecord> findProject(const QString& searchName) {
    tables::PM_DB projects;
    if (!seekProject(projects, searchName)) {
        return std::nullopt;
    }
    return ProjectRecord{projects.FieldGetTrim("NAME").toString(), projects.RecNo()};
}

std::optional<QString> findProjectName(const QString& searchName) {
    const std::optional<ProjectRecord> project = findProject(searchName);
    return project ? std::optional<QString>(project->name) : std::nullopt;
}

} // namespace tessarin::base
