#pragma once
// Where the attribute tables of the CAD-side module live: the attribute
// folder (S_PFAD) of the active project, or the program folder while no
// project is active.
#include <QString>

namespace tessarin::dde {

// `activeProject` as the main window keeps it (umlauts spelled out, blanks
// as "_"); the folder with a trailing separator.
QString attributeFolder(const QString& activeProject);

} // namespace tessarin::dde
