/*
 * Tells a focus loss caused by window activation moving to a modal widget, one that is neither the
 * control's own window nor contains it.
 */
#include "binding/focus_to_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace tessarin::binding {

bool focusGoesToABoxOver(const QWidget* control, const QFocusEvent& out) {
    if (out.reason() != Qt::ActiveWindowFocusReason) {
        return false;
    }
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != control->window() && !modal->isAncestorOf(control);
}

} // namespace tessarin::binding
