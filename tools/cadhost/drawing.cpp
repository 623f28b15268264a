/*
 * Computes a drawing's bounding box from polyline vertices and the squares around its circles, and
 * picks the boundaries for a hatch over "_all".
 */
#include "drawing.h"

#include <algorithm>

namespace tessarin::cadhost {

QRectF Drawing::extents() const {
    // Points have no size, so the box is kept by its corners, not by QRectF::united.
    bool any = false;
    QPointF low, high;
    const auto add = [&](QPointF a, QPointF b) {
        // The first figure sets both corners outright; later figures only widen them. The points
        // (2,5) and (-1,7) give low (-1,5) and high (2,7). Hatches and the foreign preview add
        // nothing.
        low = any ? QPointF(std::min(low.x(), a.x()), std::min(low.y(), a.y())) : a;
        high = any ? QPointF(std::max(high.x(), b.x()), std::max(high.y(), b.y())) : b;
        any = true;
    };
    for (const Polyline& line : polylines)
        for (const QPointF& point : line.points)
            add(point, point);
    for (const Circle& circle : circles) {
        const QPointF r(circle.radius, circle.radius);
        add(circle.center - r, circle.center + r);
    }
    return any ? QRectF(low, high) : QRectF();
}

Hatch Drawing::hatchOverAll(Hatch hatch) const {
    // Any boundaries the hatch came with are replaced.
    hatch.polylineBoundaries.clear();
    hatch.circleBoundaries.clear();
    // Open polylines, closed ones with fewer than three points and circles without a positive
    // radius do not become boundaries.
    for (int i = 0; i < polylines.size(); ++i)
        if (polylines.at(i).closed && polylines.at(i).points.size() >= 3)
            hatch.polylineBoundaries << i;
    for (int i = 0; i < circles.size(); ++i)
        if (circles.at(i).radius > 0)
            hatch.circleBoundaries << i;
    return hatch;
}

} // namespace tessarin::cadhost
