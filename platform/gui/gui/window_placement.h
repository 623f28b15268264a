#pragma once
// Places and sizes windows so that each opens wholly on the screen, a child
// window of the main window wholly inside its area, at a size that shows
// what it holds. Windows that size or centre themselves call these; the
// guard installed on the application keeps every other window inside its
// room when it is shown.
#include "gui/tessarin_gui_export.h"
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace tessarin::gui {

// The room a window may fill, in the coordinates in which it is placed: for
// a child window of an MDI area (its frame, or the window inside the frame)
// the area's visible part; for a top-level window the screen's available
// part (the screen of its owner, the primary screen without one). Invalid
// for other widgets and while an MDI area is not shown.
QRect roomOf(const QWidget* window);

// The frame in the MDI area that holds the window (also when the window
// scrolls inside it); nullptr for a window that is not an MDI child.
TESSARIN_GUI_EXPORT QMdiSubWindow* mdiFrameOf(const QWidget* window);

// The child window of an MDI area that holds `control` however deep it
// lies; nullptr for a control outside any.
TESSARIN_GUI_EXPORT QMdiSubWindow* childWindowHolding(const QWidget* control);

// What the window manager adds around a top-level window: the frame of the
// window once it is shown, before that the frame of another shown window.
// None for other widgets and on platforms without decorations.
TESSARIN_GUI_EXPORT QMargins decorationOf(const QWidget* window);

// The size the window gets: `wanted` (its present size when invalid), grown
// to what its layout asks for, shrunk to its room (less the decoration) and
// never below the window's minimum size.
QSize fittingSize(const QWidget* window, QSize wanted = QSize());

// Gives the window its fitting size and moves it, decoration included,
// wholly into its room; a window already inside keeps its place.
TESSARIN_GUI_EXPORT void fitWindow(QWidget* window, QSize wanted = QSize());

// Moves the top-level window so that its frame, decoration included, has
// its top left corner at `corner` (where a window given an origin has it),
// then keeps it wholly in its room.
TESSARIN_GUI_EXPORT void placeFrameAt(QWidget* window, QPoint corner);

// Fits the window, then centres it in its room: a top-level window on its
// screen, an MDI child in the area, another child in its parent.
TESSARIN_GUI_EXPORT void centreWindow(QWidget* window, QSize wanted = QSize());

// Fits the top-level window, then centres it over the window of `over`
// (the window it is opened from: the child window of the main window's area
// when `over` lies in one), wholly on the screen; without `over` shown, as
// centreWindow.
TESSARIN_GUI_EXPORT void centreOver(QWidget* window, const QWidget* over, QSize wanted = QSize());

// Shows `content` as a child window of `area`: a frame that closes with the
// window, carries its icon and passes the keyboard on to it, `wanted` the size of the content (the
// content's size hint when invalid), fitted to the area. A content that
// even at its smallest size would reach past the area scrolls inside a
// frame of the area's size. In an area that shows its children maximised
// the frame is maximised too. Answers the frame.
TESSARIN_GUI_EXPORT QMdiSubWindow* showInArea(QMdiArea* area, QWidget* content, QSize wanted = QSize());

// An application-wide guard: every top-level window and every MDI child,
// when it is shown, is moved wholly into its room and shrunk to it; a
// top-level window that nobody placed is centred over its owner's window,
// as centreOver does (on the screen without one). Installed once by the program.
class TESSARIN_GUI_EXPORT WindowPlacementGuard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Installs one guard on the application; later calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tessarin::gui
