/*
 * Asks the user for a folder through the message service and keeps the answer in a normalised
 * form. The dialog opens at the suggested folder or, when that does not exist yet, at the nearest
 * existing folder above it. SHOW drops cancelled or non-folder answers and trims trailing
 * separators, and GETPFAD runs one ownerless chooser.
 */
#include "fennick/my_sel_dir.h"

#include "gui/message_service.h"

#include <QDir>
#include <QFileInfo>

namespace tessarin::fennick {

namespace {

// The suggested folder, or the nearest one above it that exists; "" without
// a suggestion.
QString existingFolderAtOrAbove(const QString& suggested) {
    if (suggested.trimmed().isEmpty()) {
        return {};
    }
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(suggested.trimmed()));
    // Climbs one level per pass; at the top, QFileInfo::path returns the same string (the path of
    // "/" is "/"), so a path with no existing folder ends with "".
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).path();
        if (parent == folder) {
            return {};
        }
        folder = parent;
    }
    return folder;
}

} // namespace

MYSELDIR::MYSELDIR(QWidget* owner, const QString& title, const QString& suggested)
    : owner_(owner), suggested_(suggested) {
    if (!title.isEmpty()) {
        title_ = title;
    }
}

MYSELDIR& MYSELDIR::SHOW() {
    QString chosen = tessarin::gui::MessageService::instance().existingFolder(
        title_, existingFolderAtOrAbove(suggested_), owner_);
    // Only a folder of the file system is a path.
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir()) {
        path_.clear();
        return *this;
    }
    chosen = QDir::toNativeSeparators(QDir::cleanPath(chosen));
    // The size check keeps a root that is only a separator, such as "/", whole.
    while (chosen.size() > 1 && chosen.endsWith(QDir::separator())) {
        chosen.chop(1);
    }
    path_ = chosen;
    return *this;
}

QString GETPFAD(const QString& title, const QString& suggested) {
    return MYSELDIR(nullptr, title, suggested).SHOW().PFADNAME();
}

} // namespace tessarin::fennick
