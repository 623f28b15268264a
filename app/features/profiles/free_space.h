#pragma once
// The free space of the file system that holds a folder, asked before a
// profile is exported or imported. Tests answer it themselves.
#include "features/tessarin_app_features_export.h"

#include <QString>

#include <functional>

namespace tessarin::profiles {

// Bytes available to this user on the file system of `folder`; -1 when it
// cannot be told (the copy then goes ahead and reports its own failure).
qint64 freeSpace(const QString& folder);

// Replaces the question; an empty function asks the file system again.
TESSARIN_APP_FEATURES_EXPORT void setFreeSpaceProbe(std::function<qint64(const QString& folder)> probe);

} // namespace tessarin::profiles
