#pragma once
// The program's composition root: everything the program installs into the
// libraries before it opens a window or a table. main() calls it first, and
// so do the tests that run the program's code, so that they run it as the
// program does.
#include "shell/tessarin_app_shell_export.h"

class QCoreApplication;

namespace tessarin::shell {

// Installs what the base installs (base::initialiseBase: Qt's German texts,
// the data dictionary, the catalogue's table classes, ...) and then what the
// features install (features::initialiseFeatures: the makers of their
// windows and their classes). Calling it again installs the hooks again and
// keeps the translations.
TESSARIN_APP_SHELL_EXPORT void initialise(QCoreApplication& application);

} // namespace tessarin::shell
