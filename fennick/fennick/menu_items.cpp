/*
 * Lists a menu's leaf actions with ids kept in a dynamic property on each action, giving actions
 * that have none a fresh id from a counter shared across threads. An id once given stays on the
 * action, so listing the same menu twice answers the same ids.
 */
#include "fennick/menu_items.h"

#include "gui/command_dispatch.h"

#include <QMenu>
#include <atomic>

namespace tessarin::fennick {

namespace {

constexpr const char* kIdProperty = "MenuItemId";
// Ids given here start above those a program's menus set by hand.
std::atomic<int> nextId{30000};

// Separators are skipped, and an action that opens a sub-menu is not listed itself: its items are,
// at any depth.
void collect(const QWidget* menu, QList<MenuItem>& items) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        if (QMenu* sub = action->menu()) {
            collect(sub, items);
            continue;
        }
        items.append(MenuItem{MenuItemId(action), action});
    }
}

} // namespace

QList<MenuItem> MenuItems(const QWidget* menu) {
    QList<MenuItem> items;
    if (menu != nullptr) {
        collect(menu, items);
    }
    return items;
}

int MenuItemId(QAction* item) {
    if (item == nullptr) {
        return 0;
    }
    // An unset property converts to 0, so any id of zero or below counts as none and is replaced
    // here.
    const int id = item->property(kIdProperty).toInt();
    if (id > 0) {
        return id;
    }
    // fetch_add answers the value before the increment: the first id given is 30000, the next
    // 30001.
    const int given = nextId.fetch_add(1);
    item->setProperty(kIdProperty, given);
    return given;
}

void SetMenuItemId(QAction* item, int id) {
    if (item != nullptr) {
        item->setProperty(kIdProperty, id);
    }
}

QString NameSym(const QAction* item) {
    // Forwards to the gui command lookup.
    return tessarin::gui::commandName(item);
}

} // namespace tessarin::fennick
