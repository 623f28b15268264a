#pragma once
// The child windows of a window, in the window system's order of its
// children (first child, then each next sibling).
#include "features/tessarin_app_features_export.h"

#include <QList>
#include <QWidget>

namespace tessarin::editor {

TESSARIN_APP_FEATURES_EXPORT QList<QWidget*> GETALLCONTROLS(const QWidget* window);

} // namespace tessarin::editor
