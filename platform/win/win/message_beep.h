#pragma once
// The system sounds. The GUI layer plays them; layers below it ask for them
// here, and tests see which were asked for.
#include "win/tessarin_win_export.h"
#include <functional>

namespace tessarin::win {

enum class BeepSound {
    Default = 0x00,     // MB_OK
    Error = 0x10,       // MB_ICONHAND
    Question = 0x20,    // MB_ICONQUESTION
    Warning = 0x30,     // MB_ICONEXCLAMATION
    Information = 0x40, // MB_ICONASTERISK
};

using BeepSink = std::function<void(BeepSound)>;

// Plays `sound` through the installed sink; without one, nothing is heard.
TESSARIN_WIN_EXPORT void messageBeep(BeepSound sound);
// Installs the sink that plays the sounds (an empty one removes it).
TESSARIN_WIN_EXPORT void setBeepSink(BeepSink sink);

} // namespace tessarin::win
