#include "shell/project_lookup.h"

#include "tables/pm_db.h"

namespace tessarin::shell {

std::optional<QString> findProjectName(const QString& searchName) {
    if (searchName.isEmpty()) {
        return std::nullopt;
    }
    PM_DB projects;
    if (!projects.Used() || !projects.SetOrder(QStringLiteral("PROJEKTE"))) {
        return std::nullopt;
    }
    // A seek matches by the key's beginning; only the whole name counts.
    if (!projects.Seek(searchName) || projects.FieldGetTrim("NAME").toString().toUpper() != searchName) {
        return std::nullopt;
    }
    return projects.FieldGetTrim("NAME").toString();
}

} // namespace tessarin::shell
