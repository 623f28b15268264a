/*
 * Collects a window's direct child widgets that are not windows themselves; a null window gives an
 * empty list.
 */
#include "editor/styles/all_controls.h"

namespace tessarin::editor {

QList<QWidget*> GETALLCONTROLS(const QWidget* window) {
    QList<QWidget*> controls;
    if (!window)
        return controls;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow())
            controls << child;
    }
    return controls;
}

} // namespace tessarin::editor
