#pragma once
// The keyboard's way into a window's menu bar, as on the desktop the program
// was made for: F10, or Alt pressed and released alone, highlights the first
// menu (arrows, Enter, Escape and the underlined letters go on from there),
// and Alt with a menu's underlined letter opens that menu even where a
// control of a child window carries the same letter: the menu bar's letters
// come first. A child window with a menu bar of its own keeps its letters.
//
// A window of its own that the bar's window owns (the project explorer)
// lends F10 and a lone Alt to the bar, and the menus' letters and their
// items' shortcuts that its own controls leave: the bar's window comes to
// the front and does there what it does for them.
#include "gui/tessarin_gui_export.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QKeyEvent;
class QMenuBar;
class QWidget;

namespace tessarin::gui {

class TESSARIN_GUI_EXPORT MenuBarKeys : public QObject {
    Q_OBJECT
public:
    // Serves `bar` for the keys pressed anywhere in the bar's window; lives
    // as long as the bar.
    static MenuBarKeys* attach(QMenuBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MenuBarKeys(QMenuBar* bar);

    // The key is pressed in the bar's window, or in a window it owns, while
    // no popup or dialog takes the keyboard.
    bool servesKeysOf(const QObject* receiver) const;
    // A window of its own (neither dialog nor tool) whose owner is the
    // bar's window.
    bool isOwnedWindow(const QWidget* window) const;
    // What a key of an owned window that the window leaves does: Alt
    // released alone highlights the first menu, a menu's letter opens the
    // menu, a menu item's shortcut runs the item.
    bool lentKey(QObject* watched, const QKeyEvent& key, bool pressed);
    // The enabled menu item whose shortcut the key is, in the bar's menus.
    QAction* itemOfShortcut(const QKeyEvent& key) const;
    // Runs `work` once the bar's window, brought to the front, is active.
    void inBarWindow(std::function<void()> work);
    // Where keys land in the bar's window.
    QWidget* keyTargetOfBarWindow() const;
    // The enabled menu whose underlined letter is the key's, pressed with
    // Alt alone, in the menu bar nearest to the receiver; nullptr for any
    // other key.
    QAction* menuOfLetter(const QKeyEvent& key, const QWidget* receiver) const;
    // The menu bar of the nearest control around the receiver that has one
    // of its own (a child window's), else the bar served here.
    QMenuBar* nearestMenuBar(const QWidget* receiver) const;
    void highlightFirstMenu(QWidget* receiver);
    // Opens the menu with its first item highlighted, as the bar does for
    // a letter typed while it has the focus.
    void openWithFirstItem(QAction* menu);

    QPointer<QMenuBar> bar_;
    // The key whose press the bar takes once the focus widget has let it go.
    int takenKey_ = 0;
    // While the bar is handed a key: its events are the bar's own.
    bool forwarding_ = false;
    // Alt pressed in an owned window with no other key since.
    bool altAlone_ = false;
    // What waits for the bar's window to become active.
    std::function<void()> waitingForBarWindow_;
};

} // namespace tessarin::gui
