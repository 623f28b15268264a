#pragma once
// Starting an outside program without waiting for it, never through a shell:
// the arguments reach the program as they are, so no text in them can run
// another command.
#include "win/tessarin_win_export.h"
#include <QString>
#include <QStringList>

namespace tessarin::win {

// Starts `program` (its path as given, relative to the current folder when
// not absolute; PATH is not searched) with `arguments`, in `startFolder` (the
// current folder when empty). False when it cannot be started: no such file,
// not executable, or no such start folder.
TESSARIN_WIN_EXPORT bool startProgram(const QString& program, const QStringList& arguments,
                                      const QString& startFolder);

} // namespace tessarin::win
