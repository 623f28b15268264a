#pragma once
// Files of a project folder as the project window's pages use them: a plain
// file name found in its folder, and why a file could not be erased.
#include <QString>

namespace tessarin::fennick {
class MyListView;
}
class QFileSystemWatcher;

namespace tessarin::projects {

// The existing entry of that plain name in the folder, found without regard
// to case; "" for a name that is not a plain file name or names nothing.
QString existingEntry(const QString& folder, const QString& name);

// Makes `watcher` watch that folder alone (found without regard to case);
// nothing when the folder is missing.
void watchFolderOnly(QFileSystemWatcher& watcher, const QString& folder);

// Fills the list with the entries matching `mask` (folder and pattern), one
// item each with the image, name, size, date and time; the item named
// `marked` becomes the current one. The folder itself and its parent are
// left out. Answers whether `marked` is still listed.
bool fillFileList(fennick::MyListView& list, const QString& mask, int imageIndex, const QString& marked);

// Why a file could not be erased, in the user's words: the reason for a
// status of tessarin::win::deleteFile that is not success.
QString eraseFailureText(long status);

} // namespace tessarin::projects
