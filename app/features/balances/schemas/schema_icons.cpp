/*
 * Paints the two 16 × 16 pictures of the schema trees on a transparent canvas, and hands them out
 * in image order through schemaTreeIcons.
 */
#include "balances/schemas/schema_icons.h"

#include <QPainter>
#include <QPixmap>

namespace tessarin::balance_schemas {

namespace {

QPixmap canvas() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon groupIcon() {
    // Three stacked sheets: a group sums what lies in it.
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    const QColor fill(0xe8, 0xc0, 0x4a);
    painter.setPen(fill.darker(170));
    // Drawn from the back sheet (i = 2, at 5,2) to the front one (i = 0, at 1,6), so the
    // unlightened front sheet is painted last and lies on top.
    for (int i = 2; i >= 0; --i) {
        painter.setBrush(i == 0 ? fill : fill.lighter(115 + 10 * i));
        painter.drawRect(QRect(1 + 2 * i, 6 - 2 * i, 10, 8));
    }
    painter.end();
    return QIcon(pixmap);
}

QIcon areaIcon() {
    // A hatched plot of land.
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    const QColor fill(0x6a, 0xb0, 0x4c);
    painter.setPen(fill.darker(150));
    painter.setBrush(QBrush(fill, Qt::SolidPattern));
    painter.drawRect(QRect(2, 3, 11, 10));
    painter.setPen(fill.lighter(150));
    // The diagonals start at x 4, 7, 10 and 13 on the bottom edge and run up-right, with their end
    // x limited to 12.
    for (int x = 4; x < 14; x += 3)
        painter.drawLine(x, 12, std::min(x + 8, 12), 12 - (std::min(x + 8, 12) - x));
    painter.end();
    return QIcon(pixmap);
}

QList<QIcon> schemaTreeIcons() {
    return {groupIcon(), areaIcon()};
}

} // namespace tessarin::balance_schemas
