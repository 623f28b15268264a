#pragma once
// Where the program's own tables live: the program folder that start-up
// publishes as CDBKPATH, or the current folder before it is published (the
// program makes the program folder current at start). File names in it are
// found without regard to case.
#include <QString>

namespace tessarin::tables {

// The program folder with a trailing separator.
QString programFolder();

// `name` in the program folder: the existing file of that name in any case,
// or the name as given when there is none.
QString programFile(const QString& name);

// The same for a file in `folder` (with a trailing separator).
QString fileIn(const QString& folder, const QString& name);

// Whether the file exists, found without regard to case.
bool fileExists(const QString& path);

} // namespace tessarin::tables
