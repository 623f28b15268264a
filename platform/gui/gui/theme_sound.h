#pragma once
// The desktop's own sounds for the system's beeps: the sounds of the
// freedesktop sound theme, played through the desktop's sound service.
#include "gui/tessarin_gui_export.h"
#include "win/message_beep.h"

#include <QString>

namespace tessarin::gui {

// The theme's name of the sound a beep of that kind plays ("dialog-error",
// "dialog-warning", "dialog-information", "dialog-question", "bell").
QString themeSoundName(win::BeepSound sound);

// Starts the theme's sound of that name and returns at once; false when no
// sound can be played (no sound service, no such sound, no device).
TESSARIN_GUI_EXPORT bool playThemeSound(const QString& name);

} // namespace tessarin::gui
