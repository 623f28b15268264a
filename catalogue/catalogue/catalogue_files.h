#pragma once
// Where the catalogue tables live: every file a table class tests, creates,
// copies, erases or opens is named in the program folder (the named global
// CDBKPATH), never in the current folder, which other windows change.
#include "catalogue/quarnel_export.h"

#include <QString>

namespace tessarin::catalogue {

// `name` in the program folder: the existing file of that name in any case,
// or the name as given when there is none.
QUARNEL_EXPORT QString programFile(const QString& name);
// Whether `name` exists in the program folder, found without regard to case.
QUARNEL_EXPORT bool programFileExists(const QString& name);
// Erases `name` in the program folder; false when it is missing or held open.
bool eraseProgramFile(const QString& name);
// Copies `source` over `target`, both in the program folder.
bool copyProgramFile(const QString& source, const QString& target);
// Renames `source` to `target` in the program folder; never replaces an
// existing `target`.
bool moveProgramFile(const QString& source, const QString& target);

} // namespace tessarin::catalogue
