#pragma once
// Where a balance table lives: "FL_", "LI_" or "ME_" and a name chosen by the
// writer, inside the project's attribute-data folder. Name and kind arrive
// from outside (the CAD-side module), so only a plain name and one of the
// three kinds are accepted; the file is then found without regard to case.
#include "services/tessarin_app_services_export.h"

#include <QString>

#include <optional>

namespace tessarin::balance_tables {

struct TESSARIN_APP_SERVICES_EXPORT BalanceTableFile {
    QString folder; // with a trailing separator
    QString kind;   // "FL", "LI" or "ME"
    QString name;   // trimmed

    // "FL_PLAN1": the current file of the DDE topic.
    QString baseName() const { return kind + QLatin1Char('_') + name; }
    // Folder and base name, without extension, as the table servers take it.
    QString basePath() const { return folder + baseName(); }
    // The existing table file (any case), else the one a creation makes.
    QString tablePath() const;
    QString indexPath() const;
    bool exists() const;
};

// nullopt when `name` is not a plain file name or `kind` (any case, blanks
// around it ignored) is not one of "FL", "LI", "ME".
TESSARIN_APP_SERVICES_EXPORT std::optional<BalanceTableFile>
balanceTableFile(const QString& folder, const QString& name, const QString& kind);

// The attribute-data folder from a project record's S_PFAD: trimmed, with a
// trailing separator; "" when the record names none.
TESSARIN_APP_SERVICES_EXPORT QString balanceFolder(const QString& attributeFolderField);

// The warning that a name or kind from outside names no balance table,
// shown once the call that brought it has returned.
TESSARIN_APP_SERVICES_EXPORT void warnRefusedBalanceTable(const QString& name, const QString& kind);

} // namespace tessarin::balance_tables
