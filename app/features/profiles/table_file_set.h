#pragma once
// The files that make one catalogue table: the table file and, beside it
// with the same base name, its memo file and its index file when it has
// them. Copying a profile, exporting and importing it move them together;
// deleting a profile erases them together.
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <QStringList>

namespace tessarin::profiles {

class TESSARIN_APP_FEATURES_EXPORT TableFileSet {
public:
    enum class Companions { Memo, MemoAndIndex };
    enum class EraseResult { Erased, InUse };

    // `tableFile`: the table file's full path, whatever its extension (an
    // export file ".OED" is a table file too).
    explicit TableFileSet(QString tableFile);
    // The table `baseName` + ".DBF" in the program folder.
    static TableFileSet inProgramFolder(const QString& baseName);

    const QString& tableFile() const { return tableFile_; }
    bool exists() const;
    // The companion files of the kind that exist, as full paths.
    QStringList existingCompanions(Companions which) const;
    // The bytes of the table file and of its existing companions.
    qint64 size(Companions which) const;

    // Copies the table file and the companions that exist to `target`,
    // replacing what is there. All or nothing: after a failure the files
    // this call created are gone again.
    bool copyTo(const TableFileSet& target, Companions which) const;
    // Erases the table file, then its companions. Nothing is erased when the
    // table file is open anywhere.
    EraseResult erase() const;

private:
    QString companion(const QString& extension) const;

    QString tableFile_;
};

} // namespace tessarin::profiles
