#pragma once
// Shows a text in the main window's status bar, the object that start-up
// publishes as the named global OSTATUSBAR; nothing when there is none.
#include <QString>

namespace tessarin::tables {

void showStatusBarText(const QString& text);

} // namespace tessarin::tables
