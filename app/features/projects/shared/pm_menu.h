#pragma once
// The context menu of the project window's file lists: open, new, delete
// and the four views. Each item carries its command, which runs on the page
// the menu belongs to.
#include <QMenu>

namespace tessarin::projects {

// A new context menu for `page`, owned by it.
QMenu* createPmMenu(QWidget* page);

} // namespace tessarin::projects
