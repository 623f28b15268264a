#pragma once
// The key of a project: its name, trimmed, with umlauts and sharp s spelled
// with two letters, blanks as "_", upper-cased. The CAD side reads the
// active project by it, and the main window keeps its open project windows
// under it, so no two projects may share one.
#include "base/tessarin_app_base_export.h"

#include <QString>

namespace tessarin::base {

TESSARIN_APP_BASE_EXPORT QString projectKey(const QString& name);

} // namespace tessarin::base
