#pragma once
// Copying and erasing the files of a table the way the table upgrade needs
// it, through the Windows file rules of the platform: a file that is open in
// this process or in another one is not copied over or erased, and a copy
// replaces its target only as a whole.
#include "tables/tessarin_tables_export.h"
#include <QString>

namespace tessarin::tables {

// Copies `source` over `target` (found without regard to case). False when
// the source is missing, the target is in use, or the copy cannot be
// written; the target is then as it was.
TESSARIN_TABLES_EXPORT bool copyTableFile(const QString& source, const QString& target);

// Erases `path` unless it is in use. True when the file is gone afterwards.
TESSARIN_TABLES_EXPORT bool eraseTableFile(const QString& path);

// Whether the file is open in this process or in another one.
bool tableFileInUse(const QString& path);

} // namespace tessarin::tables
