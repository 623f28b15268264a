#pragma once
// New and open drawing in the attached CAD program, with release 14 (one
// drawing at a time) and release 15 (several documents) told apart here.
#include "services/tessarin_app_services_export.h"

#include <QString>

namespace tessarin::cadlink {

// A new drawing from the template (the CAD program's default when empty)
// becomes the current one; the CAD program's window comes to the front.
TESSARIN_APP_SERVICES_EXPORT void ACADNEW(const QString& templateFile = QString());
// Makes the CAD program visible and opens the file; a missing file is
// created from the template and saved under its name. TRUE when the drawing
// was created and saved, FALSE when an existing file was opened or the
// creation or the save was given up.
TESSARIN_APP_SERVICES_EXPORT bool ACADOPEN(const QString& file, const QString& templateFile);

// ACADNEW, telling whether the new drawing was made.
TESSARIN_APP_SERVICES_EXPORT bool newDrawing(const QString& templateFile);

} // namespace tessarin::cadlink
