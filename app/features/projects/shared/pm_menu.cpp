/*
 * Builds the file lists' context menu as a QMenu parented to the page: three top-level items and
 * an "&Ansicht" submenu of four views. Each action is tagged with a numeric id and a command name,
 * and the page is wired to the menu's commands once every action exists.
 */
#include "projects/shared/pm_menu.h"

#include "fennick/menu_items.h"
#include "gui/command_dispatch.h"

namespace tessarin::projects {

namespace {

void addItem(QMenu* menu, int id, const QString& caption, const QString& command) {
    QAction* item = menu->addAction(caption);
    fennick::SetMenuItemId(item, id);
    gui::setCommandName(item, command);
}

} // namespace

QMenu* createPmMenu(QWidget* page) {
    // The page is the parent, so Qt deletes the menu with it; the returned pointer does not own
    // it.
    auto* menu = new QMenu(QStringLiteral("X"), page);
    menu->setObjectName(QStringLiteral("PM_Menu"));
    addItem(menu, 16505, QStringLiteral("&Bearbeiten"), QStringLiteral("PB_BEARBEITEN"));
    menu->addSeparator();
    addItem(menu, 16507, QStringLiteral("&Neu..."), QStringLiteral("PB_NEU"));
    menu->addSeparator();
    addItem(menu, 16509, QStringLiteral("&Löschen..."), QStringLiteral("PB_LOESCHEN"));
    menu->addSeparator();
    QMenu* views = menu->addMenu(QStringLiteral("&Ansicht"));
    // The submenu's own action gets an id but no command, since it only opens the four view items.
    fennick::SetMenuItemId(views->menuAction(), 16511);
    addItem(views, 16512, QStringLiteral("&Große Symbole"), QStringLiteral("VIEWICONS"));
    addItem(views, 16513, QStringLiteral("&Kleine Symbole"), QStringLiteral("VIEWSMALLICONS"));
    addItem(views, 16514, QStringLiteral("&Liste"), QStringLiteral("VIEWLIST"));
    addItem(views, 16515, QStringLiteral("&Details"), QStringLiteral("VIEWDETAIL"));
    // Called after all items, submenu included, are in place, so each action already carries its
    // command name.
    gui::connectCommands(menu, page);
    return menu;
}

} // namespace tessarin::projects
