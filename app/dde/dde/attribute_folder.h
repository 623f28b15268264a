#pragma once
// Where the attribute tables of the CAD-side module live: the attribute
// folder (S_PFAD) of the active project. Without an active project that
// names one there is none: the program folder holds the system's own files.
#include <QString>

#include <functional>

namespace tessarin::dde {

// `activeProject` as the main window keeps it (umlauts spelled out, blanks
// as "_"): the project of the open window that holds its project key, by
// that window's record of the project table (`openRecord` answers it, 0
// when no open window holds the key), whatever that project is named now;
// without one, the one project the table holds under that key. The folder
// with a trailing separator, "" when there is none.
QString attributeFolder(const QString& activeProject, const std::function<long(const QString&)>& openRecord);

} // namespace tessarin::dde
