/*
 * Looks projects up in the project table. Searches by exact name seek in the PROJEKTE order and
 * then confirm the whole upper-cased name. The key check instead scans every record and compares
 * projectKey values. findProject and findProjectSharingKey each open a PM_DB of their own.
 */
#include "base/project_lookup.h"

#include "base/project_key.h"

#include "tables/pm_db.h"
#include "win/upper_name.h"

namespace tessarin::base {

bool seekProject(tables::PM_DB& projects, const QString& searchName) {
    // An empty search, an unusable table or a missing order each give false before any seek.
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
    // Read while the table still sits on the match; the stored name is returned, not the search
    // text.
    return ProjectRecord{projects.FieldGetTrim("NAME").toString(), projects.RecNo()};
}

std::optional<QString> findProjectName(const QString& searchName) {
    const std::optional<ProjectRecord> project = findProject(searchName);
    return project ? std::optional<QString>(project->name) : std::nullopt;
}

std::optional<ProjectRecord> findProjectSharingKey(const QString& name, long ownRecno) {
    tables::PM_DB projects;
    if (!projects.Used() || !projects.SetOrder(QStringLiteral("PROJEKTE"))) {
        return std::nullopt;
    }
    // The key is not what the table is ordered by: every record is looked at.
    const QString key = projectKey(name);
    for (projects.GoTop(); !projects.Eof(); projects.Skip()) {
        const QString stored = projects.FieldGetTrim("NAME").toString();
        // Skipping ownRecno keeps a rename from clashing with its own record: renaming record 7
        // from "Nord" to "NORD" finds no conflict.
        if (projects.RecNo() != ownRecno && projectKey(stored) == key) {
            return ProjectRecord{stored, projects.RecNo()};
        }
    }
    return std::nullopt;
}

QString sharedKeyText(const QString& name, const QString& other) {
    return QStringLiteral("Der Projektname >%1< ergibt denselben Projektschlüssel %2 wie das Projekt >%3<, "
                          "das es bereits gibt!")
        .arg(name.trimmed(), projectKey(name), other);
}

} // namespace tessarin::base
