#pragma once
// The file chooser of the add-on page: the raster add-on module or the SICAD
// conversion program.
#include "settings/pirundel_export.h"

#include <QString>

class QWidget;

namespace tessarin::settings {

// Opens the file-open chooser with the caption `title` + " suchen..." (the
// add-on's modules when the title names "Raster", programs otherwise), then
// makes the program folder current again. Answers the chosen file's full path
// in upper case, or an empty text when the user cancelled.
PIRUNDEL_EXPORT QString SUCHEEXE(QWidget* owner, const QString& title);

} // namespace tessarin::settings
