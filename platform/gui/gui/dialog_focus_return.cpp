#include "gui/dialog_focus_return.h"

#include "gui/application_filter.h"
#include "gui/window_placement.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace tessarin::gui {

namespace {

bool isModalWindow(const QObject* watched) {
    if (!watched->isWidgetType()) {
        return false;
    }
    const auto* widget = static_cast<const QWidget*>(watched);
    return widget->isWindow() && widget->isModal();
}

} // namespace

void DialogFocusReturn::install() {
    installApplicationFilterOnce<DialogFocusReturn>();
}

bool DialogFocusReturn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && isModalWindow(watched)) {
        remember(static_cast<QWidget*>(watched));
    } else if (event->type() == QEvent::Hide && openers_.contains(watched)) {
        giveBack(static_cast<QWidget*>(watched));
    }
    return false;
}

void DialogFocusReturn::remember(QWidget* dialog) {
    QWidget* control = QApplication::focusWidget();
    // A menu that ran the command has given the focus back by now, or
    // gives it back itself.
    if (control == nullptr || control->window() == dialog || qobject_cast<QMenuBar*>(control) != nullptr ||
        qobject_cast<QMenu*>(control) != nullptr) {
        return;
    }
    Opener opener{control, {}};
    if (QMdiSubWindow* frame = childWindowHolding(control); frame != nullptr && frame->mdiArea() != nullptr) {
        for (QMdiSubWindow* child : frame->mdiArea()->subWindowList()) {
            opener.frames << child;
        }
    }
    keep(dialog, opener);
}

void DialogFocusReturn::keep(QWidget* dialog, const Opener& opener) {
    if (!openers_.contains(dialog)) {
        connect(dialog, &QObject::destroyed, this, [this, dialog] { openers_.remove(dialog); });
    }
    openers_.insert(dialog, opener);
}

void DialogFocusReturn::giveBack(QWidget* dialog) {
    // What the caller does with the dialog's answer comes first: the focus
    // goes back once the event loop runs again.
    QMetaObject::invokeMethod(
        this, [this, opener = openers_.take(dialog)] { giveBack(opener); }, Qt::QueuedConnection);
}

void DialogFocusReturn::giveBack(const Opener& opener) {
    QWidget* control = opener.control;
    if (control == nullptr || !control->isVisible() || !control->isEnabled()) {
        return;
    }
    // A box that the caller showed next gives it back when it closes.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) {
        if (!openers_.contains(modal)) {
            keep(modal, opener);
        }
        return;
    }
    control->window()->activateWindow();
    if (QMdiSubWindow* frame = childWindowHolding(control)) {
        QMdiArea* area = frame->mdiArea();
        QMdiSubWindow* active = area != nullptr ? area->activeSubWindow() : nullptr;
        if (active != nullptr && active != frame && !opener.frames.contains(active)) {
            return; // opened by the dialog's work: it keeps the focus
        }
        if (area != nullptr) {
            area->setActiveSubWindow(frame);
        }
    }
    control->setFocus(Qt::OtherFocusReason);
}

} // namespace tessarin::gui
