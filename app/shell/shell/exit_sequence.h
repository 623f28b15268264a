#pragma once
// The exit of the program, as the main window runs it when it is asked to
// close: the confirmation, the window's place, the CAD program (quit or
// left visible), the release of the globals. A function of the settings,
// the user's answers (through the message service) and the CAD link, so
// that every path can be driven by a test.
#include "base/shell_cad_link.h"
#include "settings/general_settings.h"
#include "shell/tessarin_app_shell_export.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

namespace tessarin::shell {

// The settings the exit acts on, read as the settings dialog shows them
// (settings::readExitFlags).
using ExitSettings = settings::ExitFlags;

struct ExitRequest {
    bool endWithoutAsking = false; // set by the reorganisation before it ends the program
    ExitSettings settings;
    QRect geometry; // the window's origin and size
    QWidget* window = nullptr;
    // Closes the program's windows, each asking what it must (whether to save
    // its changes); false when one stays open, and the program with it.
    std::function<bool()> closeWindows;
    base::ShellCadLink* cad = nullptr;
    std::function<void()> releaseGlobals;
};

// Runs the exit; true when the program ends, false when the user chose to
// stay: at the confirmation (then nothing else has happened) or in a window
// that stayed open (then the windows opened after it have closed).
TESSARIN_APP_SHELL_EXPORT bool runExitSequence(const ExitRequest& request);

} // namespace tessarin::shell
