#pragma once
// What the program does when an INI file is too large to be read: it says
// so in a box naming the file, once for each change of the file, and goes on
// with the settings' defaults.
#include "base/tessarin_app_base_export.h"

namespace tessarin::base {

// Installs the notice for every INI file; the program's initialise() calls
// it at start.
TESSARIN_APP_BASE_EXPORT void installIniRefusalNotice();

} // namespace tessarin::base
