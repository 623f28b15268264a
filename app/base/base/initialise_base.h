#pragma once
// What the program installs at start into the libraries below the features,
// before it opens a window or a table. The shell's composition root calls it
// first; the tests of the floors above the base call it too, so that they
// run their code as the program does without the shell.
#include "base/tessarin_app_base_export.h"

class QCoreApplication;

namespace tessarin::base {

// Installs Qt's German texts on `application`, the data dictionary's members
// into MyServer (table upgrades show the progress dialog), the offer to
// rebuild a damaged index, the notice of an INI file too large to be read,
// and registers the catalogue's table classes with the class factory; for a
// QApplication also the program's icon, the placement guard and the focus
// return of dialogs. Calling it again installs the hooks again and keeps the
// translations.
TESSARIN_APP_BASE_EXPORT void initialiseBase(QCoreApplication& application);

} // namespace tessarin::base
