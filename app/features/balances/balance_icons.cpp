/*
 * Paints the four 16 × 16 balance icons on transparent pixmaps with antialiasing. The first icon
 * overlaps a small area, line and point; the other three each show one shape alone. Each shape
 * helper draws inside the box it is given.
 */
#include "balances/balance_icons.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace tessarin::balances {

namespace {

const QColor areaColour(0x6a, 0xb0, 0x4c);
const QColor lineColour(0x2f, 0x5d, 0xa8);
const QColor pointColour(0xc0, 0x39, 0x2b);

void drawArea(QPainter& painter, const QRect& box) {
    painter.setPen(QPen(areaColour.darker(140), 1));
    painter.setBrush(areaColour);
    // Shrinking by one pixel keeps the 1-pixel outline's right and bottom edges inside the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
}

void drawLine(QPainter& painter, const QRect& box) {
    painter.setPen(QPen(lineColour, 2, Qt::SolidLine, Qt::RoundCap));
    // The diagonal runs from lower left to upper right, inset one pixel so the round caps of the
    // 2-pixel pen stay in the box.
    painter.drawLine(box.bottomLeft() + QPoint(1, -1), box.topRight() + QPoint(-1, 1));
}

void drawPoint(QPainter& painter, const QRect& box) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(pointColour);
    // The diameter is half the box width plus one, at least 4. A 12-wide box gives 7; the 6-wide
    // box of the first icon gives 4. It is centred on the box.
    const int size = std::max(4, box.width() / 2 + 1);
    painter.drawEllipse(QRect(0, 0, size, size).translated(box.center() - QPoint(size / 2, size / 2)));
}

QIcon picture(const std::function<void(QPainter&)>& draw) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // The painter is ended so that painting on the pixmap is finished before the icon is made from
    // it.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

QList<QIcon> balanceIcons() {
    return {
        picture([](QPainter& p) {
            drawArea(p, QRect(1, 1, 8, 8));
            drawLine(p, QRect(7, 1, 8, 8));
            drawPoint(p, QRect(8, 9, 6, 6));
        }),
        picture([](QPainter& p) { drawArea(p, QRect(2, 3, 12, 10)); }),
        picture([](QPainter& p) { drawLine(p, QRect(1, 1, 14, 14)); }),
        picture([](QPainter& p) { drawPoint(p, QRect(2, 2, 12, 12)); }),
    };
}

} // namespace tessarin::balances
