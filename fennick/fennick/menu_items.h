#pragma once
// The items of a menu with their ids: every item of the menu and of its
// sub-menus, items inserted at run time included, as pairs of id and item.
// An item answers its command name through NameSym. Items get an id when
// they are first listed, unless one was given to them.
#include "fennick/fennick_export.h"
#include <QAction>
#include <QList>
#include <QWidget>

namespace tessarin::fennick {

struct MenuItem {
    int id = 0;
    QAction* item = nullptr;
};

// `menu` is a menu or a menu bar.
FENNICK_EXPORT QList<MenuItem> MenuItems(const QWidget* menu);
// The id of an item; gives it the next free one when it has none.
FENNICK_EXPORT int MenuItemId(QAction* item);
FENNICK_EXPORT void SetMenuItemId(QAction* item, int id);
// The command name the item carries, "" when none.
FENNICK_EXPORT QString NameSym(const QAction* item);

} // namespace tessarin::fennick
