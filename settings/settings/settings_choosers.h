#pragma once
// The file choosers the settings pages open, through the program's message
// service (which tests answer).
#include "settings/pirundel_export.h"

#include <QList>
#include <QString>

class QWidget;

namespace tessarin::settings {

struct FileFilter {
    QString mask;        // "*.DWT"
    QString description; // "Zeichnungsvorlagendatei"
};

// "<alle Dateien>": Linux names no program by its extension, so every
// chooser offers all files beside the masks of the Windows side.
FileFilter allFilesFilter();

// The file-open chooser of the message service over `owner`, starting in
// `folder` (with its trailing separator; the current folder when empty); the
// chosen file's full path, or an empty text when the user cancelled. The
// current folder stays unchanged.
QString chooseFileToOpen(QWidget* owner, const QString& caption, const QString& folder,
                         const QString& initialMask, const QList<FileFilter>& filters);

} // namespace tessarin::settings
