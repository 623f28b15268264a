#pragma once
// A menu built from its definition: a menu bar whose items carry their ids
// and command names, the tool bar whose buttons are the same actions as the
// items (so both are always enabled alike), and the accelerators shown on
// the items they run. Choosing an item dispatches its command to the owner
// window. An item is enabled when the program wants it enabled and its
// command reaches a method or a window class; a command nobody answers is
// never offered.
#include "base/menu_definition.h"
#include "base/tessarin_app_base_export.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <QToolBar>

namespace tessarin::base {

class TESSARIN_APP_BASE_EXPORT ShellMenu : public QObject {
    Q_OBJECT
public:
    ShellMenu(const MenuDefinition& definition, QWidget* owner);
    ~ShellMenu() override;

    const QString& name() const { return name_; }
    // Installed by the owner, which then owns them.
    QMenuBar* menuBar() const { return menuBar_; }
    QToolBar* toolBar() const { return toolBar_; }
    QMenu* windowMenu() const { return windowMenu_; }

    // The action of an item or popup id; nullptr when none.
    QAction* item(int id) const;
    // The id of the first item carrying the command; 0 when none.
    int idOfCommand(const QString& command) const;

    // What the program wants; the item is offered only when its command is
    // also answered.
    void setItemEnabled(int id, bool enabled);
    bool isItemWanted(int id) const;

    // Inserts an item before the item or separator `beforeId` in its popup
    // (at the end of the first popup when there is no such item).
    QAction* insertItem(int id, const QString& caption, const QString& command, const QString& description,
                        int beforeId);
    QAction* insertSeparator(int beforeId);

    // Checks every item's command against the owner again.
    void refreshStates();

private:
    void addEntries(QMenu* menu, const QList<MenuEntry>& entries);
    QAction* makeAction(const MenuEntry& entry, QObject* parent);
    void buildToolBar(const MenuDefinition& definition);
    void refresh(QAction* action) const;
    // The popup an item stands in; nullptr when none.
    static QMenu* popupOf(QAction* action);

    QString name_;
    QPointer<QWidget> owner_;
    QPointer<QMenuBar> menuBar_;
    QPointer<QToolBar> toolBar_;
    QPointer<QMenu> windowMenu_;
    QHash<int, QPointer<QAction>> byId_;
};

} // namespace tessarin::base
