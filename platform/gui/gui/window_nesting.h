#pragma once
#include "gui/tessarin_gui_export.h"
// Data windows nest: a tabbed window's pages bind and wire their own
// controls. Such a window marks itself with DataWindowProperty, so that the
// binding of controls and the wiring of buttons of a window around it leave
// its controls out.
class QWidget;

namespace tessarin::gui {

inline constexpr const char* DataWindowProperty = "tessarinDataWindow";

// Whether `widget` lies inside a marked window below `root`.
TESSARIN_GUI_EXPORT bool insideOtherDataWindow(const QWidget* widget, const QWidget* root);

} // namespace tessarin::gui
