#pragma once
// The frame of a child window in the main window's MDI area passes the
// keyboard focus on to the control inside that last had it, or to its first
// control when none had it yet. The MDI area
// focuses the frame itself when it activates a child window whose control
// has the focus already (as it does when the main window is activated again
// after a menu or a dialog); the keys would then go nowhere.
#include "gui/tessarin_gui_export.h"

class QMdiSubWindow;

namespace tessarin::gui {

TESSARIN_GUI_EXPORT void passFocusToContent(QMdiSubWindow* frame);

} // namespace tessarin::gui
