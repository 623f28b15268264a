#pragma once
// The names of the line types that the editor's pages offer: "continuous"
// first, then every line type defined in the ".LIN" files of the CAD
// program's support path, file by file in path order. Of the CAD program's
// two standard files only the one for its drawing units is read
// ("ACADISO.LIN" for metric units, "ACAD.LIN" otherwise).
#include "features/tessarin_app_features_export.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessarin::editor {

// Reads the files every time: the list for these folders and units.
TESSARIN_APP_FEATURES_EXPORT QStringList readLineTypes(const QStringList& folders, bool metric);

// The names a definition file yields, in file order; none when it cannot be
// opened.
QStringList lineTypesOfFile(const QString& fileName);

// The files of the folders that are read, in the order they are read.
QStringList lineTypeFiles(const QStringList& folders, bool metric);

// The lists read so far, one per support path and units, for the life of
// the process. A list is answered from memory only while the files it was
// read from are still the same files, unchanged since (same names, change
// times and sizes); a definition file added, removed or changed is read at
// the next opening of the editor.
class TESSARIN_APP_FEATURES_EXPORT LineTypeCache {
public:
    static QStringList lineTypes(const QStringList& folders, bool metric);
    static void clear();

private:
    struct Entry {
        QStringList fileStamps; // each file's path, change time and size
        QStringList names;
    };
    static QHash<QString, Entry>& lists();
};

} // namespace tessarin::editor
