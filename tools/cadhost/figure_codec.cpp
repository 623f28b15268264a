/*
 * Turns a drawing's polylines, circles and hatches into one compact JSON object and back. Points
 * are arrays of two numbers, and hatches refer to their boundaries by index into the drawing's
 * polyline and circle lists. decode therefore reads polylines and circles before hatches and
 * checks each index against the counts already read. Missing fields take JSON defaults, while a
 * malformed point, a bad index or text that is no JSON object fails the whole decode.
 */
#include "figure_codec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessarin::cadhost {

namespace {

QJsonArray pointJson(const QPointF& point) {
    return {point.x(), point.y()};
}

// Anything but an array of exactly two numbers is refused, so [1] or [1, "2"] makes the whole
// decode fail.
std::optional<QPointF> pointFrom(const QJsonValue& value) {
    const QJsonArray array = value.toArray();
    if (array.size() != 2 || !array.at(0).isDouble() || !array.at(1).isDouble())
        return std::nullopt;
    return QPointF(array.at(0).toDouble(), array.at(1).toDouble());
}

bool indexesFrom(const QJsonValue& value, qsizetype count, QList<int>& indexes) {
    for (const QJsonValue& item : value.toArray()) {
        // A non-integer item gives -1 and is refused like an out-of-range index: with count 3,
        // indexes 0 to 2 pass and 3 fails. A value that is no array gives no items and succeeds.
        const int index = item.toInt(-1);
        if (index < 0 || index >= count)
            return false;
        indexes << index;
    }
    return true;
}

} // namespace

QByteArray FigureCodec::encode(const Drawing& drawing) {
    QJsonArray polylines, circles, hatches;
    for (const Polyline& line : drawing.polylines) {
        QJsonArray points;
        for (const QPointF& point : line.points)
            points.append(pointJson(point));
        polylines.append(
            QJsonObject{{QStringLiteral("points"), points}, {QStringLiteral("closed"), line.closed}});
    }
    for (const Circle& circle : drawing.circles)
        circles.append(QJsonObject{{QStringLiteral("center"), pointJson(circle.center)},
                                   {QStringLiteral("radius"), circle.radius}});
    for (const Hatch& hatch : drawing.hatches) {
        QJsonArray lineBoundaries, circleBoundaries;
        for (const int boundary : hatch.polylineBoundaries)
            lineBoundaries.append(boundary);
        for (const int boundary : hatch.circleBoundaries)
            circleBoundaries.append(boundary);
        hatches.append(QJsonObject{{QStringLiteral("pattern"), hatch.pattern},
                                   {QStringLiteral("scale"), hatch.scale},
                                   {QStringLiteral("angle"), hatch.angle},
                                   {QStringLiteral("polylineBoundaries"), lineBoundaries},
                                   {QStringLiteral("circleBoundaries"), circleBoundaries}});
    }
    const QJsonObject root{{QStringLiteral("polylines"), polylines},
                           {QStringLiteral("circles"), circles},
                           {QStringLiteral("hatches"), hatches}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<Drawing> FigureCodec::decode(const QByteArray& bytes) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    Drawing drawing;
    // A missing list reads as an empty array, so a record without "polylines" decodes to a drawing
    // without any.
    for (const QJsonValue& value : root.value(QStringLiteral("polylines")).toArray()) {
        Polyline line;
        // An absent "closed" reads as false.
        line.closed = value.toObject().value(QStringLiteral("closed")).toBool();
        // One bad point rejects the whole record, not just this polyline.
        for (const QJsonValue& pointValue : value.toObject().value(QStringLiteral("points")).toArray()) {
            const std::optional<QPointF> point = pointFrom(pointValue);
            if (!point)
                return std::nullopt;
            line.points << *point;
        }
        drawing.polylines << line;
    }
    for (const QJsonValue& value : root.value(QStringLiteral("circles")).toArray()) {
        const std::optional<QPointF> center = pointFrom(value.toObject().value(QStringLiteral("center")));
        if (!center)
            return std::nullopt;
        // A missing or non-numeric radius becomes 0; only the centre is checked.
        drawing.circles << Circle{*center, value.toObject().value(QStringLiteral("radius")).toDouble()};
    }
    for (const QJsonValue& value : root.value(QStringLiteral("hatches")).toArray()) {
        const QJsonObject object = value.toObject();
        // An absent scale defaults to 1 rather than 0; pattern and angle default to an empty name
        // and 0.
        Hatch hatch{object.value(QStringLiteral("pattern")).toString(),
                    object.value(QStringLiteral("scale")).toDouble(1),
                    object.value(QStringLiteral("angle")).toDouble(),
                    {},
                    {}};
        // Hatches come last, so all polylines and circles are known here; a hatch naming polyline
        // 5 of a drawing with 3 fails the decode.
        if (!indexesFrom(object.value(QStringLiteral("polylineBoundaries")), drawing.polylines.size(),
                         hatch.polylineBoundaries) ||
            !indexesFrom(object.value(QStringLiteral("circleBoundaries")), drawing.circles.size(),
                         hatch.circleBoundaries))
            return std::nullopt;
        drawing.hatches << hatch;
    }
    return drawing;
}

} // namespace tessarin::cadhost
