#pragma once
// Places windows: centred on the screen, or a child centred in its owner.
#include <QWidget>

namespace tessarin::gui {

// A top-level window is centred on the screen of its owner (the primary
// screen without one); a child window in the middle of its parent.
void centreWindow(QWidget* window);

} // namespace tessarin::gui
