#pragma once
#include "gui/tessarin_gui_export.h"
// The tab key's way through a window with a tab control: as in a Windows
// property sheet, from the tab control into the fields of its pages and
// only then on to the controls that follow it (OK, Abbrechen, ...). Pages
// added after those controls would otherwise be visited last.
class QTabWidget;

namespace tessarin::gui {

// Puts the controls of `tabs`' pages right after the tab control in its
// window's focus chain, each page in order, ahead of the window's other
// controls that follow the tab control.
TESSARIN_GUI_EXPORT void tabThroughPagesFirst(QTabWidget* tabs);

} // namespace tessarin::gui
