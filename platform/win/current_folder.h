#pragma once
// The process-wide current folder, as Windows keeps it.
#include <QString>

namespace tessarin::win {

// The current folder, absolute, without a trailing "/" (except for "/").
QString currentFolder();
// Makes `folder` current; false when it does not exist. A folder spelled in
// another case than on disk is found.
bool setCurrentFolder(const QString& folder);

} // namespace tessarin::win
