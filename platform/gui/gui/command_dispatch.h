#pragma once
// Menu commands by name: a menu item or tool-bar button carries a command
// name; activating it calls the method of that name on the window that owns
// the menu or, when the window has none, creates the window class registered
// under that name with the window as owner and shows it.
#include "gui/tessarin_gui_export.h"
#include <QAction>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>

namespace tessarin::gui {

enum class DispatchResult {
    Called,  // a method of that name ran on the owner
    Created, // a window of that class was made and shown
    Unknown, // neither: no such method and no such class
};

// The command name an action carries ("" when none).
TESSARIN_GUI_EXPORT QString commandName(const QAction* action);
TESSARIN_GUI_EXPORT void setCommandName(QAction* action, const QString& name);

// Whether `owner` has a Q_INVOKABLE method or slot of that name without
// arguments. An exact match wins; otherwise case is ignored.
bool hasCommandMethod(const QObject* owner, const QString& command);

// Whether dispatchCommand would reach something: a method of that name on
// the owner or a window owning it, or a registered class of that name.
TESSARIN_GUI_EXPORT bool canDispatch(const QObject* owner, const QString& command);

// Runs the command: the owner's method of that name, or else that of the
// window owning it (and so on up), else a new object of the class of that
// name (ClassFactory) with the owner as its owner; a window is shown through
// its Show method when it has one. `created`, when given,
// receives the new object.
TESSARIN_GUI_EXPORT DispatchResult dispatchCommand(QObject* owner, const QString& command,
                                                   QObject** created = nullptr);

// Connects every action of the menu, menu bar or tool bar `source` (and of
// its sub-menus, also those added later) that carries a command name to the
// dispatch on `owner`. Commands nobody handles go to `unknown` when given.
TESSARIN_GUI_EXPORT void connectCommands(QWidget* source, QObject* owner,
                                         std::function<void(const QString& command)> unknown = {});

// Connects every push button below `window` whose object name is a method of
// the window (or of a window owning it): a click calls that method, as a
// menu item with that command would. Buttons already connected, and those of
// a page window inside it, are left. A named button that reaches no method is
// left unconnected and logged: its click would do nothing.
TESSARIN_GUI_EXPORT void connectButtons(QWidget* window);

// The names of the push buttons below `window` whose name begins with "PB"
// (case ignored) and reaches no method: neither of the window the button sits
// in nor of a window owning it. Tests assert that a window has none.
TESSARIN_GUI_EXPORT QStringList unwiredButtons(const QWidget* window);

} // namespace tessarin::gui
