#pragma once
// Where the attribute tables of the CAD-side module live: the attribute
// folder (S_PFAD) of the active project. Without an active project that
// names one there is none: the program folder holds the system's own files.
#include <QString>

#include <functional>

namespace tessarin::dde {

// `activeProject` as the main window keeps it (umlauts spelled out, blanks
// as "_"), found by its project key; where the table holds two projects of
// that key, the one `isOpen` names. The folder with a trailing separator,
// "" when there is none.
QString attributeFolder(const QString& activeProject, const std::function<bool(const QString&)>& isOpen);

} // namespace tessarin::dde
