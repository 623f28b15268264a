#pragma once
// The project manager's icons, drawn as SVG in one resource file: the icon
// classes by their names, and the image list that the project window gives
// its tab control and its pages.
#include <QIcon>
#include <QList>
#include <QString>

namespace tessarin::projects {

// The icon of an icon class ("ICOACADMAP", "ICOPM_TEXTE", "ICOPROJEKTOPEN",
// ...); a null icon for a name that is none of them.
QIcon projectIcon(const QString& className);

// The project window's image list: drawings, texts, tables, attribute data,
// multimedia, raster, in that order. Image numbers are 1-based where the
// pages name them (see imageListIndex).
QList<QIcon> projectImageList();

// The image of a 1-based number in the image list; 0 means none.
inline int imageListIndex(int imageNumber) {
    return imageNumber - 1;
}

} // namespace tessarin::projects
