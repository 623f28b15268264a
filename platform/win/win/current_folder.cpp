/*
 * Reads and sets the process's current folder; setting first finds the given spelling on disk
 * without regard to case.
 */
#include "win/current_folder.h"

#include "core/case_insensitive_path.h"

#include <QDir>

namespace tessarin::win {

QString currentFolder() {
    return QDir::currentPath();
}

bool setCurrentFolder(const QString& folder) {
    // An empty name is refused before any lookup.
    if (folder.isEmpty())
        return false;
    const auto found = findExistingPath(folder.toStdString());
    return found && QDir::setCurrent(QString::fromStdString(found->string()));
}

} // namespace tessarin::win
