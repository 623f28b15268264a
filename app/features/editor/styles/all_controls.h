#pragma once
// The child windows of a window, in the window system's order of its
// children (first child, then each next sibling).
#include <QList>
#include <QWidget>

namespace tessarin::editor_styles {

QList<QWidget*> GETALLCONTROLS(const QWidget* window);

} // namespace tessarin::editor_styles
