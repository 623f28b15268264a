#pragma once
// Files of the program's own tables in the program folder, found without
// regard to case.
#include "tables/tessarin_tables_export.h"
#include <QString>

namespace tessarin::tables {

// `name` in the program folder: the existing file of that name in any case,
// or the name as given when there is none.
TESSARIN_TABLES_EXPORT QString programFile(const QString& name);

// The same for a file in `folder` (with a trailing separator).
TESSARIN_TABLES_EXPORT QString fileIn(const QString& folder, const QString& name);

// Whether the file exists, found without regard to case.
TESSARIN_TABLES_EXPORT bool fileExists(const QString& path);

} // namespace tessarin::tables
