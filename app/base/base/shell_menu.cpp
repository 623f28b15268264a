/*
 * Builds a menu bar and a tool bar from a MenuDefinition and keeps every popup and item action in
 * byId_ under its id. Each action stores the program's wish as a property, and refresh turns that
 * wish into the enabled state, also asking the owner whether the item's command can be dispatched.
 * States are checked after construction, whenever a popup opens, and when setItemEnabled or
 * insertItem touches an item.
 */
#include "base/shell_menu.h"

#include "base/shell_icons.h"
#include "fennick/menu_items.h"
#include "gui/command_dispatch.h"

namespace tessarin::base {

namespace {

// Keeps the program's wish apart from QAction::isEnabled, so an unanswered command can disable an
// item without the wish being lost.
constexpr const char* kWantedProperty = "tessarinWanted";

} // namespace

ShellMenu::ShellMenu(const MenuDefinition& definition, QWidget* owner)
    : QObject(owner), name_(definition.name), owner_(owner) {
    // It has no parent until the owner installs it; the destructor deletes it if that never
    // happens.
    menuBar_ = new QMenuBar;
    menuBar_->setObjectName(definition.name);
    for (int position = 0; position < definition.popups.size(); ++position) {
        const MenuEntry& entry = definition.popups.at(position);
        QMenu* popup = menuBar_->addMenu(entry.caption);
        popup->setObjectName(entry.command);
        QAction* action = popup->menuAction();
        // The popup's own action also gets the id, so item() and setItemEnabled() reach whole
        // popups.
        fennick::SetMenuItemId(action, entry.id);
        action->setStatusTip(entry.description);
        action->setProperty(kWantedProperty, entry.enabled);
        // QHash::insert replaces, so with a duplicate id item() returns the action registered
        // last.
        byId_.insert(entry.id, action);
        addEntries(popup, entry.items);
        // Settings and registered windows can change while the program runs;
        // a menu is checked again each time it opens.
        connect(popup, &QMenu::aboutToShow, this, &ShellMenu::refreshStates);
        // A windowMenu index that matches no top-level popup leaves windowMenu_ null.
        if (position == definition.windowMenu) {
            windowMenu_ = popup;
        }
    }
    // This must come after the popups, because buildToolBar looks up each button's action by item
    // id in byId_.
    buildToolBar(definition);
    gui::connectCommands(menuBar_, owner);
    gui::connectCommands(toolBar_, owner);
    refreshStates();
}

ShellMenu::~ShellMenu() {
    // Not installed anywhere: nobody else deletes them.
    if (menuBar_ != nullptr && menuBar_->parent() == nullptr) {
        delete menuBar_;
    }
    if (toolBar_ != nullptr && toolBar_->parent() == nullptr) {
        delete toolBar_;
    }
}

// The action is parented to its menu and dies with it. The shortcut is read as PortableText, so
// "Ctrl+O" means the same on every platform.
QAction* ShellMenu::makeAction(const MenuEntry& entry, QObject* parent) {
    auto* action = new QAction(entry.caption, parent);
    fennick::SetMenuItemId(action, entry.id);
    gui::setCommandName(action, entry.command);
    action->setObjectName(entry.command);
    action->setStatusTip(entry.description);
    action->setProperty(kWantedProperty, entry.enabled);
    if (!entry.shortcut.isEmpty()) {
        action->setShortcut(QKeySequence(entry.shortcut, QKeySequence::PortableText));
    }
    byId_.insert(entry.id, action);
    return action;
}

// Recurses into nested popups. Popup actions get no command name, so refresh enables them from the
// wish alone.
void ShellMenu::addEntries(QMenu* menu, const QList<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
        case MenuEntry::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuEntry::Kind::Popup: {
            QMenu* sub = menu->addMenu(entry.caption);
            sub->setObjectName(entry.command);
            QAction* action = sub->menuAction();
            fennick::SetMenuItemId(action, entry.id);
            action->setStatusTip(entry.description);
            action->setProperty(kWantedProperty, entry.enabled);
            byId_.insert(entry.id, action);
            addEntries(sub, entry.items);
            break;
        }
        case MenuEntry::Kind::Item:
            menu->addAction(makeAction(entry, menu));
            break;
        }
    }
}

void ShellMenu::buildToolBar(const MenuDefinition& definition) {
    toolBar_ = new QToolBar;
    toolBar_->setObjectName(definition.name + QStringLiteral("_TOOLBAR"));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar_->setIconSize(QSize(kStripCellSize, kStripCellSize));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    for (const ToolBarEntry& button : definition.toolBar) {
        if (button.isSeparator()) {
            toolBar_->addSeparator();
            continue;
        }
        // A button whose item id is in no popup is skipped together with its image and tip.
        QAction* action = item(button.itemId);
        if (action == nullptr) {
            continue;
        }
        // The button is the item's own action: enabling the item enables
        // the button. The tip belongs to the button only.
        action->setIcon(stripImage(definition.imageStrip, button.image));
        action->setToolTip(button.tip);
        toolBar_->addAction(action);
    }
}

// A missing id gives a default null QPointer and a deleted action gives a cleared one, so both
// come back as nullptr.
QAction* ShellMenu::item(int id) const {
    const QPointer<QAction> action = byId_.value(id);
    return action.data();
}

int ShellMenu::idOfCommand(const QString& command) const {
    for (const fennick::MenuItem& entry : fennick::MenuItems(menuBar_)) {
        // The comparison ignores case, so "fileopen" finds an item named FILEOPEN. A result of 0
        // doubles as not found.
        if (fennick::NameSym(entry.item).compare(command, Qt::CaseInsensitive) == 0) {
            return entry.id;
        }
    }
    return 0;
}

// The change shows at once, but enabling still depends on the command being answered. An unknown
// id is ignored.
void ShellMenu::setItemEnabled(int id, bool enabled) {
    if (QAction* action = item(id)) {
        action->setProperty(kWantedProperty, enabled);
        refresh(action);
    }
}

bool ShellMenu::isItemWanted(int id) const {
    QAction* action = item(id);
    return action != nullptr && action->property(kWantedProperty).toBool();
}

// Returns the first QMenu among the objects holding the action. A top-level popup's action sits on
// the QMenuBar, which is not a QMenu, so the result is nullptr; a null action gives an empty list.
QMenu* ShellMenu::popupOf(QAction* action) {
    for (QObject* object : action != nullptr ? action->associatedObjects() : QObjectList{}) {
        if (auto* popup = qobject_cast<QMenu*>(object)) {
            return popup;
        }
    }
    return nullptr;
}

QAction* ShellMenu::insertItem(int id, const QString& caption, const QString& command,
                               const QString& description, int beforeId) {
    QAction* before = item(beforeId);
    QMenu* menu = popupOf(before);
    // This branch runs when beforeId is unknown or names a top-level popup; the item then goes to
    // the end of the first popup.
    if (menu == nullptr) {
        const QList<QAction*> popups = menuBar_->actions();
        if (popups.isEmpty() || popups.first()->menu() == nullptr) {
            return nullptr;
        }
        menu = popups.first()->menu();
        // With a null before, insertAction appends.
        before = nullptr;
    }
    // makeAction registers the id, replacing any earlier action under it.
    QAction* action = makeAction(menuItem(id, caption, command, description), menu);
    menu->insertAction(before, action);
    refresh(action);
    return action;
}

QAction* ShellMenu::insertSeparator(int beforeId) {
    QAction* before = item(beforeId);
    QMenu* menu = popupOf(before);
    // There is no fallback here: the result is nullptr when beforeId lies in no popup. The
    // separator is not kept in byId_.
    return menu != nullptr ? menu->insertSeparator(before) : nullptr;
}

// An unwanted item is always disabled. A wanted item with a command and no submenu is enabled only
// if gui::canDispatch answers for the owner; for example, a wanted FILEOPEN that nobody answers
// ends up disabled.
void ShellMenu::refresh(QAction* action) const {
    bool enabled = action->property(kWantedProperty).toBool();
    const QString command = gui::commandName(action);
    if (enabled && !command.isEmpty() && action->menu() == nullptr) {
        enabled = gui::canDispatch(owner_, command);
    }
    action->setEnabled(enabled);
}

void ShellMenu::refreshStates() {
    for (const QPointer<QAction>& action : std::as_const(byId_)) {
        if (action != nullptr) {
            refresh(action);
        }
    }
}

} // namespace tessarin::base
