#pragma once
// Paths, outside programs, pending events and the system sounds.
#include "utility/stavelor_export.h"
#include <QString>

namespace tessarin::utility {

// `path` as a full folder path with its trailing "/": a path that does not
// start at the root is taken from the root ("VUV" gives "/VUV/", "" gives "/").
STAVELOR_EXPORT QString MakeFullPathName(const QString& path);

// Starts `program` (its path as given; not searched for on PATH) with
// `parameters` split into arguments as a command line is (blanks separate,
// double quotes group), in `startFolder` (the current folder when empty),
// without a shell and without waiting. False when it cannot be started.
STAVELOR_EXPORT bool StartExtern(const QString& program, const QString& startFolder = {},
                                 const QString& parameters = {});

// Lets the events already waiting run and hands freed memory back.
STAVELOR_EXPORT void FreeMemory();

// The system sounds, through the message service.
STAVELOR_EXPORT void ErrorBeep();
STAVELOR_EXPORT void MessageBeep();
STAVELOR_EXPORT void InfoBeep();
STAVELOR_EXPORT void WarningBeep();

} // namespace tessarin::utility
