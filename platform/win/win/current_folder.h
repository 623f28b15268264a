#pragma once
// The process-wide current folder, as Windows keeps it.
#include "win/tessarin_win_export.h"
#include <QString>

namespace tessarin::win {

// The current folder, absolute, without a trailing "/" (except for "/").
TESSARIN_WIN_EXPORT QString currentFolder();
// Makes `folder` current; false when it does not exist. A folder spelled in
// another case than on disk is found.
TESSARIN_WIN_EXPORT bool setCurrentFolder(const QString& folder);

} // namespace tessarin::win
