#pragma once
// Export and import of object profiles as export files ".OED" (the
// catalogue table byte for byte, with its memo and index files beside it
// under the same base name). Both ask through the message service, check
// the free space first and leave the current folder as they found it.
#include <QString>
#include <QWidget>

#include <optional>

namespace tessarin::profiles {

inline const QString ExportFilter = QStringLiteral("Objektdaten-Export-Datei (*.OED)");

// Asks for the export file of the profile `name` (its table `table` in the
// program folder) and writes it, with a progress dialog. False when nothing
// was written: cancelled, or the copy failed (after a box saying so).
bool exportProfile(QWidget* owner, const QString& name, const QString& table);

struct ImportSource {
    QString file;        // the export file chosen
    QString profileName; // its name without folder, every ".OED" removed
};

// Asks for an export file to import and checks it: enough free space in the
// program folder and a readable catalogue table (a box says what is wrong
// otherwise). Nothing when the user cancelled or the file was refused.
std::optional<ImportSource> chooseImportSource(QWidget* owner);

// Copies the export file (and its memo file) as the table `table` of the
// program folder, adds the catalogue fields it lacks and builds its orders.
// All or nothing for the table: false leaves no table of that name behind.
bool importAsTable(const ImportSource& source, const QString& table);

} // namespace tessarin::profiles
