#pragma once
#include "gui/tessarin_gui_export.h"
// Qt's own texts (the buttons of message boxes, the file and font dialogs) in
// German, as the rest of the program speaks. The program's start-up and the
// widget tests' main call it after the application object exists.
class QCoreApplication;

namespace tessarin::gui {

// Loads Qt's German catalogue from Qt's translations folder and installs it
// on `application`, once: a later call keeps it installed. False, with a
// warning in the developer log, when the catalogue is not installed; Qt's
// English texts stay then.
TESSARIN_GUI_EXPORT bool installGermanTranslations(QCoreApplication& application);

} // namespace tessarin::gui
