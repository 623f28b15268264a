#pragma once
// The designation editor's pictures: the topology and representation
// drawings of its pages, the contour pictures, the arrow and the two tab
// images, each under the class name the pages ask for (BMPOVFLAECHE1,
// ICOOVRED, ...). Drawn as SVG in one style with the main window's icons;
// a bitmap class is drawn opaque at its own size, sharp at any pixel ratio.
#include "features/tessarin_app_features_export.h"

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace tessarin::editor {

// The picture of an icon or bitmap class; a null icon for another name.
TESSARIN_APP_FEATURES_EXPORT QIcon editorIcon(const QString& className);
// A bitmap class drawn on white at its size times the pixel ratio; a null
// pixmap for another name.
TESSARIN_APP_FEATURES_EXPORT QPixmap editorBitmap(const QString& className, qreal devicePixelRatio = 1.0);
// The same drawn at `size` (device-independent pixels), for a picture list
// whose pictures all take one size.
TESSARIN_APP_FEATURES_EXPORT QPixmap editorBitmap(const QString& className, const QSize& size,
                                                  qreal devicePixelRatio = 1.0);
// The size a class is drawn at (64 x 64, 48 x 48, 32 x 32 or 16 x 16).
TESSARIN_APP_FEATURES_EXPORT QSize editorPictureSize(const QString& className);
// Every class name this module answers.
TESSARIN_APP_FEATURES_EXPORT QStringList editorPictureClasses();

} // namespace tessarin::editor
