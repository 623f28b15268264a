#pragma once
// The keyboard's way into a window's menu bar, as on the desktop the program
// was made for: F10, or Alt pressed and released alone, highlights the first
// menu (arrows, Enter, Escape and the underlined letters go on from there),
// and Alt with a menu's underlined letter opens that menu even where a
// control of a child window carries the same letter: the menu bar's letters
// come first. A child window with a menu bar of its own keeps its letters.
#include "gui/tessarin_gui_export.h"

#include <QObject>
#include <QPointer>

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

    // The key is pressed in the bar's window while no popup or dialog takes
    // the keyboard.
    bool servesKeysOf(const QObject* receiver) const;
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
};

} // namespace tessarin::gui
