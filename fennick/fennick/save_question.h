#pragma once
// The question a record window asks before it leaves changes the user has
// not saved (another record, or the window closing): Yes saves them, No
// drops them, Cancel keeps them on screen and the user where he is.
#include "fennick/fennick_export.h"

#include <QString>

class QWidget;

namespace tessarin::fennick {

enum class SaveAnswer { Save, Drop, Keep };

FENNICK_EXPORT SaveAnswer askToSaveChanges(const QString& caption, QWidget* owner);

} // namespace tessarin::fennick
