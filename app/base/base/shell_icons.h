#pragma once
// The shell's icons and bitmaps, drawn as SVG in one resource file: the
// icon classes by their names (AAAAPPICO, ICOINFO, ...), the images of the
// tool-bar strips by their positions, and the strips as whole bitmaps. Where
// the desktop's icon theme has a standard action, its icon is preferred and
// our drawing is the fallback.
#include "base/tessarin_app_base_export.h"

#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

namespace tessarin::base {

// The icon of an icon class ("AAAAPPICO", "ICOINFO", "ICOQUESTION", ...);
// a null icon for a name that is none of them.
TESSARIN_APP_BASE_EXPORT QIcon shellIcon(const QString& className);
// The bitmap of a bitmap class ("BMPTB", "BMPTOOLBAR_PX", "ICODRAG").
TESSARIN_APP_BASE_EXPORT QPixmap shellBitmap(const QString& className);

// One image of a tool-bar strip: "BMPTB" (the main tool bar) or
// "STANDARDSTRIP" (the table viewer's). Positions are 1-based; a position
// without an image of its own gives a null icon.
TESSARIN_APP_BASE_EXPORT QIcon stripImage(const QString& strip, int position);
// The positions of the strip that have images.
TESSARIN_APP_BASE_EXPORT QList<int> stripPositions(const QString& strip);

// Number of 16 x 16 cells in a strip.
inline constexpr int kStripCells = 135;
inline constexpr int kStripCellSize = 16;

// The icon classes this module answers.
TESSARIN_APP_BASE_EXPORT QStringList shellIconClasses();

} // namespace tessarin::base
