#pragma once
// Paints a drawing into a rectangle at its extents (what "zoom extents"
// shows): figures as lines on a dark ground, as AutoCAD shows model space,
// hatches with their pattern or, when it is not found, a plain fill. A
// drawing of another program shows its preview image.
#include "drawing.h"
#include "hatch_patterns.h"

#include <QImage>
#include <QPainterPath>

class QPainter;

namespace tessarin::cadhost {

class DrawingPainter {
public:
    DrawingPainter(const Drawing& drawing, const HatchPatterns& patterns)
        : drawing_(drawing), patterns_(patterns) {}

    void paint(QPainter& painter, const QRectF& target) const;
    // The preview image that goes into a saved DWG file.
    QImage preview(const QSize& size = QSize(180, 120)) const;

    // The area a hatch fills, in drawing units, islands treated by its style.
    QPainterPath hatchArea(const Hatch& hatch) const;

private:
    const Drawing& drawing_;
    const HatchPatterns& patterns_;
};

} // namespace tessarin::cadhost
