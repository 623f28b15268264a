#pragma once
// The project explorer's icons, drawn in code: the project (open and closed),
// the six folders (open and closed), the six kinds of file, and the
// explorer's window icon, each under the name of its icon class
// ("ICOPROJEKTOPEN", "ICORASTERGESCHLOSSEN", "ICOZEICHNUNG", ...).
#include "projects/project_folders.h"

#include <QIcon>
#include <QString>
#include <QStringList>

namespace tessarin::projects {

// The icon of an icon class; a null icon for a name that is none of them.
QIcon explorerIcon(const QString& className);
QStringList explorerIconClasses();

// A tree node's icon: the closed image, and the open one while selected.
QIcon projectNodeIcon();
QIcon folderNodeIcon(ProjectFolder folder);
// The image of a file of that folder in a list.
QIcon folderFileIcon(ProjectFolder folder);

} // namespace tessarin::projects
