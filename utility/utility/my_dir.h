#pragma once
// Folder listings with sizes and local write times, as the system compares
// drawings, line-type files and exports by them.
#include "utility/stavelor_export.h"
#include <QDate>
#include <QList>
#include <QString>

namespace tessarin::utility {

struct MyDirEntry {
    QString name;       // without its folder
    qint64 size = 0;    // bytes; 0 for a folder
    QDate date;         // last write, local date
    QString time;       // last write, local time "hh:mm:ss" (24 hours)
    QString attributes; // always empty
};

// The entries of a folder matching `mask`: a folder and a name pattern with
// the wildcards * and ?, matched without regard to case ("*.*" takes every
// name, "." and ".." included). Sorted by name. Empty when the folder is
// missing or nothing matches. Times are local with the offset in force at
// the moment each file was written.
STAVELOR_EXPORT QList<MyDirEntry> MyDir(const QString& mask);

} // namespace tessarin::utility
