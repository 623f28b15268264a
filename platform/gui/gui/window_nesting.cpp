/*
 * Walks from the widget itself up its parents, stopping before root, and answers whether any
 * carries DataWindowProperty.
 */
#include "gui/window_nesting.h"

#include <QWidget>

namespace tessarin::gui {

bool insideOtherDataWindow(const QWidget* widget, const QWidget* root) {
    for (const QWidget* up = widget; up != nullptr && up != root; up = up->parentWidget()) {
        if (up->property(DataWindowProperty).toBool()) {
            return true;
        }
    }
    return false;
}

} // namespace tessarin::gui
