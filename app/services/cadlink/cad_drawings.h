#pragma once
// New and open drawing in the attached CAD program, with release 14 (one
// drawing at a time) and release 15 (several documents) told apart here.
#include <QString>

// A new drawing from the template (the CAD program's default when empty)
// becomes the current one; the CAD program's window comes to the front.
void ACADNEW(const QString& templateFile = QString());
// Makes the CAD program visible and opens the file; a missing file is
// created from the template and saved under its name. TRUE when the drawing
// was created and saved, FALSE when an existing file was opened or the
// creation or the save was given up.
bool ACADOPEN(const QString& file, const QString& templateFile);

namespace tessarin::cadlink {

// ACADNEW, telling whether the new drawing was made.
bool newDrawing(const QString& templateFile);

} // namespace tessarin::cadlink
