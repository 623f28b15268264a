#pragma once
// The program's composition root: everything the program installs into the
// libraries before it opens a window or a table. main() calls it first, and
// so do the tests that run the program's code, so that they run it as the
// program does.
#include "shell/tessarin_app_shell_export.h"

class QCoreApplication;

namespace tessarin::shell {

// Installs Qt's German texts on `application`, the data dictionary's members
// into MyServer (table upgrades show the progress dialog) and registers the
// catalogue's table classes with the class factory, and the notice of an INI
// file too large to be read. Calling it again
// installs the hooks again and keeps the translations.
TESSARIN_APP_SHELL_EXPORT void initialise(QCoreApplication& application);

} // namespace tessarin::shell
