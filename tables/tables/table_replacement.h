#pragma once
// Puts the upgraded copy of a table in the place of the table: backs up the
// table as ".BAK" and its memo file as ".BA1", then replaces both only when
// the complete new files stand ready beside them, and puts the old files
// back when the replacement breaks off. Tables open anywhere are refused.
// The new files get the old ones' owner (where the process may set it),
// group, mode, ACL and extended attributes; a file with a second name (which
// would go on showing the old data), or one whose group or attributes the new
// file cannot be given, is not replaced.
#include "tables/tessarin_tables_export.h"
#include <QString>

namespace tessarin::tables {

struct TESSARIN_TABLES_EXPORT TableReplacement {
    QString folder;        // with a trailing separator
    QString table;         // base name, e.g. "DODIRID"
    QString newTable;      // base name of the upgraded copy, e.g. "DODIRID_New"
    QString memoExtension; // ".FPT" or ".DBT" of the driver; "" for none
    bool newHasMemo = false;

    enum class Result { Replaced, BackupFailed, ReplaceFailed };
    // A replacement refused for the files' rights or names says why in `why`.
    Result run(QString* why = nullptr) const;
};

} // namespace tessarin::tables
