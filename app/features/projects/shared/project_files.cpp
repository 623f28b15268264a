/*
 * Helpers for the project pages' file handling with no shared state: a plain name or a folder
 * resolved without regard to case through findExistingPath, a QFileSystemWatcher pointed at one
 * folder, a MyListView filled from a MyDir mask, and an erase status turned into a German message.
 */
#include "projects/shared/project_files.h"

#include "core/case_insensitive_path.h"
#include "fennick/my_list_view.h"
#include "utility/my_dir.h"
#include "win/file_operations.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

namespace tessarin::projects {

QString existingEntry(const QString& folder, const QString& name) {
    // Empty names, names with a slash, "." and ".." are refused so the lookup stays inside folder;
    // e.g. "../x" or "sub/x" give "" without touching the disk. The name is appended directly, so
    // folder must end with a separator.
    if (name.isEmpty() || name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")) {
        return {};
    }
    const auto found = findExistingPath((folder + name).toStdString());
    return found ? QString::fromStdString(found->string()) : QString();
}

void watchFolderOnly(QFileSystemWatcher& watcher, const QString& folder) {
    // Every watched directory is dropped first, so a page that moves to another folder stops
    // getting changes from the old one; watched files are left alone.
    if (!watcher.directories().isEmpty()) {
        watcher.removePaths(watcher.directories());
    }
    const auto existing = findExistingPath(folder.toStdString());
    // A path that exists but is a file is not watched.
    if (existing && QFileInfo(QString::fromStdString(existing->string())).isDir()) {
        watcher.addPath(QString::fromStdString(existing->string()));
    }
}

bool fillFileList(fennick::MyListView& list, const QString& mask, int imageIndex, const QString& marked) {
    list.DeleteAll();
    bool markedListed = false;
    for (const utility::MyDirEntry& entry : utility::MyDir(mask)) {
        if (entry.name == QLatin1String(".") || entry.name == QLatin1String("..")) {
            continue;
        }
        const int row = list.AddItem(
            imageIndex, {{QStringLiteral("NAME"), entry.name},
                         {QStringLiteral("GROESSE"), entry.size},
                         {QStringLiteral("DATUM"), entry.date.toString(QStringLiteral("dd.MM.yyyy"))},
                         {QStringLiteral("UHRZEIT"), entry.time}});
        if (!marked.isEmpty() && entry.name == marked) {
            list.SetCurrentRow(row);
            markedListed = true;
        }
    }
    list.AutoSize();
    return markedListed;
}

QString eraseFailureText(long status) {
    switch (status) {
    case win::StatusFileNotFound:
        return QStringLiteral("Die Datei ist nicht mehr vorhanden.");
    case win::StatusSharingViolation:
        return QStringLiteral("Die Datei wird von einem anderen Programm benutzt.");
    // Any other status, including ones not listed above, is reported as access denied.
    default:
        return QStringLiteral("Der Zugriff wurde verweigert.");
    }
}

} // namespace tessarin::projects
