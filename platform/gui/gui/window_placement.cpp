#include "gui/window_placement.h"

#include "gui/application_filter.h"
#include "gui/child_window_focus.h"
#include "gui/scrolled_content.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace tessarin::gui {

namespace {

// The widget that is placed for `window`: the frame of an MDI child,
// otherwise the window itself.
QWidget* placedWidget(QWidget* window) {
    if (QMdiSubWindow* frame = mdiFrameOf(window)) {
        return frame;
    }
    return window;
}

const QWidget* placedWidget(const QWidget* window) {
    return placedWidget(const_cast<QWidget*>(window));
}

bool platformDecorates() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QMargins shownDecoration(const QWidget* window) {
    if (window->isVisible() && window->windowHandle() != nullptr) {
        return window->windowHandle()->frameMargins();
    }
    return {};
}

// The smallest the widget can be: its own minimum, or what its layout
// needs.
QSize smallest(const QWidget* widget) {
    return widget->minimumSize().expandedTo(widget->minimumSizeHint());
}

// The widget's frame, decoration included, at its place with `size`.
// Places are set and read without the decoration (setGeometry), which every
// platform takes the same way.
QRect decoratedFrame(const QWidget* widget, const QSize& size) {
    return QRect(widget->geometry().topLeft(), size).marginsAdded(decorationOf(widget));
}

void placeFrame(QWidget* widget, const QRect& frame) {
    const QRect inner = frame.marginsRemoved(decorationOf(widget));
    if (inner != widget->geometry()) {
        widget->setGeometry(inner);
    }
}

// The frame's top left corner that puts as much of `frame` into `room` as
// fits, the top left corner first.
QPoint insideCorner(const QRect& frame, const QRect& room) {
    const int x = qMax(room.left(), qMin(frame.left(), room.right() + 1 - frame.width()));
    const int y = qMax(room.top(), qMin(frame.top(), room.bottom() + 1 - frame.height()));
    return {x, y};
}

// Shrinks the widget to its room (never below its minimum size) and moves
// it inside; nothing without a room.
void keepInside(QWidget* widget) {
    const QRect room = roomOf(widget);
    if (!room.isValid()) {
        return;
    }
    const QSize size =
        widget->size().boundedTo(room.size().shrunkBy(decorationOf(widget))).expandedTo(smallest(widget));
    const QRect frame = decoratedFrame(widget, size);
    placeFrame(widget, QRect(insideCorner(frame, room), frame.size()));
}

void centreIn(QWidget* widget, const QRect& room) {
    QRect frame = decoratedFrame(widget, widget->size());
    frame.moveCenter(room.center());
    placeFrame(widget, frame);
}

// Whether a frame of `size` fits into the area.
bool fitsInto(const QMdiArea* area, const QSize& size) {
    const QSize room = area->viewport()->size();
    return !area->isVisible() || (size.width() <= room.width() && size.height() <= room.height());
}

// Where the window that `over` lies in shows on the screen: the child
// window of an MDI area that holds it, otherwise its top-level window.
QRect openerFrame(const QWidget* over) {
    if (const QMdiSubWindow* frame = childWindowHolding(over)) {
        return QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    }
    return over->window()->frameGeometry();
}

} // namespace

QMdiSubWindow* childWindowHolding(const QWidget* control) {
    for (const QWidget* up = control; up != nullptr && !up->isWindow(); up = up->parentWidget()) {
        if (const auto* frame = qobject_cast<const QMdiSubWindow*>(up)) {
            return const_cast<QMdiSubWindow*>(frame);
        }
    }
    return nullptr;
}

QMdiSubWindow* mdiFrameOf(const QWidget* window) {
    if (window == nullptr || window->isWindow()) {
        return nullptr;
    }
    QWidget* up = window->parentWidget();
    if (auto* frame = qobject_cast<QMdiSubWindow*>(up)) {
        return frame;
    }
    // Inside the scroll area that holds it in its frame: the area's viewport,
    // then the area.
    QWidget* holder = up != nullptr ? up->parentWidget() : nullptr;
    if (auto* scrolled = qobject_cast<ScrolledContent*>(holder);
        scrolled != nullptr && scrolled->content() == window) {
        return qobject_cast<QMdiSubWindow*>(scrolled->parentWidget());
    }
    return nullptr;
}

QRect roomOf(const QWidget* window) {
    const QWidget* placed = placedWidget(window);
    if (placed == nullptr) {
        return {};
    }
    if (const auto* frame = qobject_cast<const QMdiSubWindow*>(placed)) {
        const QMdiArea* area = frame->mdiArea();
        if (area == nullptr || !area->isVisible()) {
            return {};
        }
        return {QPoint(0, 0), area->viewport()->size()};
    }
    if (!placed->isWindow()) {
        return {};
    }
    const QWidget* owner = placed->parentWidget();
    QScreen* screen = owner != nullptr ? owner->window()->screen() : placed->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QMargins decorationOf(const QWidget* window) {
    if (window == nullptr || !window->isWindow() || qobject_cast<const QMdiSubWindow*>(window) != nullptr) {
        return {};
    }
    if (const QMargins own = shownDecoration(window); !own.isNull()) {
        return own;
    }
    // Not yet shown: the window manager frames it as it frames the others.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && (other->windowType() == Qt::Window || other->windowType() == Qt::Dialog)) {
            if (const QMargins seen = shownDecoration(other); !seen.isNull()) {
                return seen;
            }
        }
    }
    // The first window of all: a title bar and a thin border, as the style
    // draws them, where the platform decorates windows at all.
    if (!platformDecorates()) {
        return {};
    }
    const int border = window->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return {border, title + border, border, border};
}

QSize fittingSize(const QWidget* window, QSize wanted) {
    const QWidget* placed = placedWidget(window);
    if (placed == nullptr) {
        return {};
    }
    QSize size = wanted.isValid() ? wanted : placed->size();
    if (const QSize hint = placed->sizeHint(); hint.isValid()) {
        size = size.expandedTo(hint);
    }
    if (const QRect room = roomOf(placed); room.isValid()) {
        const QMargins decoration = decorationOf(placed);
        size = size.boundedTo(room.size().shrunkBy(decoration));
    }
    return size.expandedTo(smallest(placed)).boundedTo(placed->maximumSize());
}

void fitWindow(QWidget* window, QSize wanted) {
    QWidget* placed = placedWidget(window);
    if (placed == nullptr) {
        return;
    }
    placed->resize(fittingSize(placed, wanted));
    keepInside(placed);
}

void placeFrameAt(QWidget* window, QPoint corner) {
    if (window == nullptr) {
        return;
    }
    placeFrame(window, QRect(corner, decoratedFrame(window, window->size()).size()));
    keepInside(window);
}

void centreWindow(QWidget* window, QSize wanted) {
    QWidget* placed = placedWidget(window);
    if (placed == nullptr) {
        return;
    }
    const QRect room = roomOf(placed);
    if (!room.isValid()) {
        // A child of an ordinary widget: in the middle of its parent.
        if (QWidget* parent = placed->parentWidget(); parent != nullptr && !placed->isWindow()) {
            QRect frame = placed->geometry();
            frame.moveCenter(parent->rect().center());
            placed->move(frame.topLeft());
        }
        return;
    }
    placed->resize(fittingSize(placed, wanted));
    centreIn(placed, room);
    keepInside(placed);
}

void centreOver(QWidget* window, const QWidget* over, QSize wanted) {
    if (window == nullptr || over == nullptr || !over->window()->isVisible()) {
        centreWindow(window, wanted);
        return;
    }
    window->resize(fittingSize(window, wanted));
    centreIn(window, openerFrame(over));
    keepInside(window);
}

QMdiSubWindow* showInArea(QMdiArea* area, QWidget* content, QSize wanted) {
    if (area == nullptr || content == nullptr) {
        return nullptr;
    }
    QMdiSubWindow* frame = area->addSubWindow(content);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    passFocusToContent(frame);
    frame->setWindowIcon(content->windowIcon());
    // A window that ends itself takes its frame with it. Deleting later is
    // safe also while the frame itself is being destroyed.
    QObject::connect(content, &QObject::destroyed, frame, &QObject::deleteLater);
    content->show();
    frame->show();
    // The frame's title bar and border, as the frame now lays out the content.
    const QSize around = frame->size() - content->size();
    if (!fitsInto(area, smallest(content) + around)) {
        // Even at its smallest the content would reach past the area: the
        // frame keeps to the area and the content scrolls inside it.
        frame->setWidget(nullptr);
        auto* scrolled = new ScrolledContent(content);
        frame->setWidget(scrolled);
        scrolled->show();
    }
    // An area that shows its children maximised has shown this one so: it
    // fills the area, and no size of its own may let the others show beside it.
    if (frame->isMaximized()) {
        return frame;
    }
    const QSize contentSize = wanted.isValid() ? wanted.expandedTo(content->sizeHint()) : content->sizeHint();
    fitWindow(frame, contentSize + around);
    return frame;
}

void WindowPlacementGuard::install() {
    installApplicationFilterOnce<WindowPlacementGuard>();
}

bool WindowPlacementGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show || !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(widget)) {
        // The area places a new child after it is shown; keep it inside then.
        QMetaObject::invokeMethod(
            frame,
            [frame] {
                if (!frame->isMaximized() && !frame->isMinimized()) {
                    keepInside(frame);
                }
            },
            Qt::QueuedConnection);
        return false;
    }
    const Qt::WindowType type = widget->windowType();
    if (!widget->isWindow() || (type != Qt::Window && type != Qt::Dialog) || widget->isMaximized() ||
        widget->isFullScreen()) {
        return false;
    }
    if (!widget->testAttribute(Qt::WA_Moved)) {
        const QWidget* owner = widget->parentWidget();
        centreIn(widget, owner != nullptr && owner->isVisible() ? openerFrame(owner) : roomOf(widget));
    }
    keepInside(widget);
    return false;
}

} // namespace tessarin::gui
