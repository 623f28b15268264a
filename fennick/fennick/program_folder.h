#pragma once
// Where the installation lives: the program folder ("VUV") with the tables
// and "Kardune.INI", and the folders beside it ("SYS", "PRG", "GFK", "DGM",
// "USR", "HLP", "MNU", "INI"). Every part of the system asks here.
#include "fennick/fennick_export.h"
#include <QString>

namespace tessarin::fennick {

// The program folder with a trailing separator: CDBKPATH once the start-up
// has published it (tests point it at a folder of their own), else the folder
// that locateProgramFolder() finds.
FENNICK_EXPORT QString programFolder();

// The folder the program runs from, with a trailing separator: the
// executable's folder when that is named VUV (in any case), else the folder
// TESSARIN_HOME names, else $XDG_DATA_HOME/tessarin/VUV.
FENNICK_EXPORT QString locateProgramFolder();

// The same rule over given values, so that it can be checked without
// moving the executable.
FENNICK_EXPORT QString locateProgramFolder(const QString& executableFolder, const QString& tessarinHome,
                                           const QString& dataHome);

// The folder `sibling` ("SYS", "PRG", ...) beside the program folder, with a
// trailing separator.
FENNICK_EXPORT QString siblingFolder(const QString& sibling);

// The folder `sibling` beside `programFolder`: its parent + `sibling`. An
// existing folder of that name in another case ("sys" copied from Windows)
// is the one meant.
FENNICK_EXPORT QString siblingFolder(const QString& programFolder, const QString& sibling);

} // namespace tessarin::fennick
