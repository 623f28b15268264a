/*
 * Renders a Drawing into a QPainter. A foreign preview image is scaled to fit; otherwise the
 * figures are mapped from drawing units to the target by a zoom-extents transform. Hatches are
 * painted before the outlines, so the lines lie on top. Each hatch area comes from hatchArea,
 * which joins the hatch's boundary figures under odd-even fill and keeps only those nested no
 * deeper than the style allows. The area is then filled with clipped pattern lines or a plain
 * colour. preview renders the same picture into an image for saving.
 */
#include "drawing_painter.h"

#include <QPainter>

namespace tessarin::cadhost {

namespace {

const QColor background(33, 40, 48);
const QColor lineColour(255, 255, 255);
const QColor hatchColour(90, 200, 120);

QPainterPath closedPath(const Polyline& line) {
    QPainterPath path;
    path.addPolygon(QPolygonF(line.points));
    // The path is closed whatever the polyline's own closed flag says.
    path.closeSubpath();
    return path;
}

QPainterPath circlePath(const Circle& circle) {
    QPainterPath path;
    path.addEllipse(circle.center, circle.radius, circle.radius);
    return path;
}

// How many of the other boundaries contain this one.
int depthOf(const QPainterPath& path, const QList<QPainterPath>& all) {
    // A boundary counts as inside another when its first point lies within the other and its
    // bounding box lies inside the other's. A circle of radius 1 in the middle of a 10 by 10
    // square has depth 1. Comparing addresses only works because path is itself an element of all.
    const QPointF inside = path.pointAtPercent(0);
    int depth = 0;
    for (const QPainterPath& other : all)
        if (&other != &path && other.contains(inside) && other.boundingRect().contains(path.boundingRect()))
            ++depth;
    return depth;
}

} // namespace

QPainterPath DrawingPainter::hatchArea(const Hatch& hatch) const {
    QList<QPainterPath> boundaries;
    // Boundary indexes outside the drawing's lists are skipped.
    for (const int index : hatch.polylineBoundaries)
        if (index >= 0 && index < drawing_.polylines.size())
            boundaries << closedPath(drawing_.polylines.at(index));
    for (const int index : hatch.circleBoundaries)
        if (index >= 0 && index < drawing_.circles.size())
            boundaries << circlePath(drawing_.circles.at(index));
    // Normal style hatches every other level inwards; ",_O" only the
    // outermost area; ",_I" everything inside the outer boundaries.
    const QString style = hatch.pattern.section(QLatin1Char(','), 1).trimmed().toUpper();
    // Take three nested squares. Normal keeps every depth, so odd-even fill covers the outer ring
    // and the innermost square. "_O" keeps depths 0 and 1, which leaves only the ring between the
    // outer and middle squares. "_I" keeps depth 0, which covers the whole outer square.
    const int deepest = style == QLatin1String("_I") ? 0 : style == QLatin1String("_O") ? 1 : INT_MAX;
    QPainterPath area;
    area.setFillRule(Qt::OddEvenFill);
    for (const QPainterPath& boundary : boundaries)
        if (depthOf(boundary, boundaries) <= deepest)
            area.addPath(boundary);
    return area;
}

void DrawingPainter::paint(QPainter& painter, const QRectF& target) const {
    painter.save();
    painter.fillRect(target, background);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!drawing_.foreignPreview.isNull()) {
        // The image is scaled keeping its aspect ratio and centred in the target.
        const QImage scaled = drawing_.foreignPreview.scaled(target.size().toSize(), Qt::KeepAspectRatio);
        painter.drawImage(target.center() - QPointF(scaled.width() / 2.0, scaled.height() / 2.0), scaled);
        painter.restore();
        return;
    }
    const QRectF extents = drawing_.extents();
    // Nothing is drawn when there are no figures or only a single point. A horizontal line has
    // width but no height, so it is still drawn.
    if (extents.isEmpty() && extents.width() == 0 && extents.height() == 0) {
        painter.restore();
        return;
    }
    // Zoom extents with a margin; y grows upwards in the drawing.
    const QRectF inner = target.adjusted(8, 8, -8, -8);
    // The 1e-9 floor keeps a flat extent from dividing by zero, and the other side then sets the
    // scale. Extents of 100 by 50 in an 800 by 600 target (784 by 584 inside the margin) give
    // min(7.84, 11.68) = 7.84.
    const double scale = std::min(inner.width() / std::max(extents.width(), 1e-9),
                                  inner.height() / std::max(extents.height(), 1e-9));
    QTransform toScreen;
    toScreen.translate(inner.center().x(), inner.center().y());
    toScreen.scale(scale, -scale);
    // QTransform applies the last call first. Each point is moved so the extents' centre sits at
    // the origin, then scaled with y flipped, then moved to the centre of the inner rectangle.
    toScreen.translate(-extents.center().x(), -extents.center().y());

    for (const Hatch& hatch : drawing_.hatches) {
        const QPainterPath area = toScreen.map(hatchArea(hatch));
        // Only the name before the comma is looked up: "ANSI31,_O" looks up "ANSI31".
        const QString name = hatch.pattern.section(QLatin1Char(','), 0, 0).trimmed();
        const std::optional<HatchPattern> pattern = patterns_.find(name);
        // The pattern lines are made in drawing units over the area's bounding box and mapped one
        // by one. A solid pattern or a name that is not found takes the fill branch instead.
        const std::optional<QList<QLineF>> lines =
            pattern && !pattern->isSolid()
                ? pattern->lines(hatchArea(hatch).boundingRect(), hatch.scale, hatch.angle)
                : std::nullopt;
        if (lines) {
            painter.save();
            // The lines cover the whole bounding box, so the clip limits them to the hatched area.
            painter.setClipPath(area);
            painter.setPen(QPen(hatchColour, 1));
            for (const QLineF& line : *lines)
                painter.drawLine(toScreen.map(line));
            painter.restore();
        } else {
            painter.fillPath(area, hatchColour);
        }
    }
    painter.setPen(QPen(lineColour, 1.5));
    painter.setBrush(Qt::NoBrush);
    for (const Polyline& line : drawing_.polylines) {
        const QPolygonF points = toScreen.map(QPolygonF(line.points));
        if (line.closed)
            painter.drawPolygon(points);
        else
            painter.drawPolyline(points);
    }
    for (const Circle& circle : drawing_.circles)
        painter.drawPath(toScreen.map(circlePath(circle)));
    painter.restore();
}

QImage DrawingPainter::preview(const QSize& size) const {
    // The image has no alpha, and paint fills the whole target with the background first, so every
    // pixel gets set.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paint(painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return image;
}

} // namespace tessarin::cadhost
