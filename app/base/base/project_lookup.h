#pragma once
// Finds a project in the project table by its whole name: "Nord" is not
// "Nordstadt", while case and trailing blanks do not matter.
#include "base/tessarin_app_base_export.h"

#include <QString>

#include <optional>

namespace tessarin::tables {
class PM_DB;
}

namespace tessarin::base {

struct ProjectRecord {
    QString name; // trimmed, as stored
    long recno = 0;
};

// Positions `projects` in its name order on the project whose upper-cased
// name equals `searchName` (trimmed and upper-cased by the caller); false
// when the table holds no such project or cannot be read.
TESSARIN_APP_BASE_EXPORT bool seekProject(tables::PM_DB& projects, const QString& searchName);

// The project whose upper-cased name equals `searchName`, looked up in a
// project table of its own; nothing when there is none.
TESSARIN_APP_BASE_EXPORT std::optional<ProjectRecord> findProject(const QString& searchName);

// The trimmed stored name of that project.
TESSARIN_APP_BASE_EXPORT std::optional<QString> findProjectName(const QString& searchName);

// The first project in the name order, other than the record `ownRecno`,
// whose project key is the key of `name`: the project that a new or renamed
// project of that name would share its key with. Nothing when there is
// none or the table cannot be read.
TESSARIN_APP_BASE_EXPORT std::optional<ProjectRecord> findProjectSharingKey(const QString& name,
                                                                            long ownRecno = 0);

// The refusal of `name` because it gives the key of the project `other`.
TESSARIN_APP_BASE_EXPORT QString sharedKeyText(const QString& name, const QString& other);

} // namespace tessarin::base
