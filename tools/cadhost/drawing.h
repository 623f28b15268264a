#pragma once
// One drawing of the stand-in: its figures in drawing units (closed or open
// polylines, circles, hatches over closed figures) and, for a DWG file of
// another program, only the preview image stored in it.
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace tessarin::cadhost {

struct Polyline {
    QList<QPointF> points;
    bool closed = false;
    bool operator==(const Polyline&) const = default;
};

struct Circle {
    QPointF center;
    double radius = 0;
    bool operator==(const Circle&) const = default;
};

// A hatch fills the area the boundaries enclose; its pattern name may carry
// a style suffix (",_O" outer, ",_I" ignore islands; normal without one).
struct Hatch {
    QString pattern;
    double scale = 1;
    double angle = 0;              // degrees
    QList<int> polylineBoundaries; // indexes of closed polylines
    QList<int> circleBoundaries;   // indexes of circles
    bool operator==(const Hatch&) const = default;
};

class Drawing {
public:
    QList<Polyline> polylines;
    QList<Circle> circles;
    QList<Hatch> hatches;
    QImage foreignPreview; // set only for a drawing of another program

    bool isEmpty() const { return polylines.isEmpty() && circles.isEmpty() && hatches.isEmpty(); }
    // The extents of every figure; an empty rectangle for an empty drawing.
    QRectF extents() const;
    // A hatch over "_all": every closed figure becomes a boundary.
    Hatch hatchOverAll(Hatch hatch) const;

    bool operator==(const Drawing& other) const {
        return polylines == other.polylines && circles == other.circles && hatches == other.hatches;
    }
};

} // namespace tessarin::cadhost
