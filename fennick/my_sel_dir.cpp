/*
 * Asks the message service for an existing folder and keeps it in native form without trailing
 * separators. A cancelled choice or one that is not a directory leaves an empty path. GETPFAD runs
 * the whole round for a one-off call.
 */
#include "fennick/my_sel_dir.h"

#include "gui/message_service.h"

#include <QDir>
#include <QFileInfo>

MYSELDIR::MYSELDIR(QWidget* owner, const QString& title) : owner_(owner) {
    if (!title.isEmpty()) {
        title_ = title;
    }
}

MYSELDIR& MYSELDIR::SHOW() {
    QString chosen = tessarin::gui::MessageService::instance().existingFolder(title_, QString(), owner_);
    // Only a folder of the file system is a path.
    if (chosen.isEmpty() || !QFileInfo(chosen).isDir()) {
        path_.clear();
        return *this;
    }
    chosen = QDir::toNativeSeparators(QDir::cleanPath(chosen));
    // The size check keeps a path of a single character, such as a lone separator.
    while (chosen.size() > 1 && chosen.endsWith(QDir::separator())) {
        chosen.chop(1);
    }
    path_ = chosen;
    return *this;
}

QString GETPFAD(const QString& title) {
    return MYSELDIR(nullptr, title).SHOW().PFADNAME();
}
