#pragma once
// The drawings of a list of folders as the block chooser lists them: every
// "*.DWG" file (any case) of each folder, sorted by upper-cased name; a file
// found in two folders is listed twice, the earlier folder first.
#include "features/tessarin_app_features_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessarin::editor {

struct TESSARIN_APP_FEATURES_EXPORT DwgEntry {
    QString fileName; // as stored on disk, extension included
    QString folder;   // exactly as the caller gave it

    // The file to show: the folder completed to an absolute one, then the name.
    QString path() const;
};

QList<DwgEntry> listDwgEntries(const QStringList& folders);

} // namespace tessarin::editor
