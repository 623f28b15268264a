#pragma once
// Where the attribute tables of the CAD-side module live: the attribute
// folder (S_PFAD) of the active project. Without an active project that
// names one there is none: the program folder holds the system's own files.
#include <QString>

namespace tessarin::dde {

// `activeProject` as the main window keeps it (umlauts spelled out, blanks
// as "_"); the folder with a trailing separator, "" when there is none.
QString attributeFolder(const QString& activeProject);

} // namespace tessarin::dde
