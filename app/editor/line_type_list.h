#pragma once
// The names of the line types that the editor's pages offer: "continuous"
// first, then every line type defined in the ".LIN" files of the CAD
// program's support path, file by file in path order. Of the CAD program's
// two standard files only the one for its drawing units is read
// ("ACADISO.LIN" for metric units, "ACAD.LIN" otherwise).
#include <QHash>
#include <QString>
#include <QStringList>

namespace tessarin::editor {

// Reads the files every time: the list for these folders and units.
QStringList readLineTypes(const QStringList& folders, bool metric);

// The names a definition file yields, in file order; none when it cannot be
// opened.
QStringList lineTypesOfFile(const QString& fileName);

// The files of the folders that are read, in the order they are read.
QStringList lineTypeFiles(const QStringList& folders, bool metric);

// The lists read so far, one per support path and units, for the life of
// the process: opening the editor again does not read the files again.
class LineTypeCache {
public:
    static QStringList lineTypes(const QStringList& folders, bool metric);
    static void clear();

private:
    static QHash<QString, QStringList>& lists();
};

} // namespace tessarin::editor
