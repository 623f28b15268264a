/*
 * Paints each item the standard way, then lines along its right and bottom edges in the palette's
 * mid colour, so neighbouring cells meet as a grid.
 */
#include "fennick/grid_line_delegate.h"

#include <QPainter>

namespace tessarin::fennick {

void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    // Saving and restoring keeps the pen change from reaching later painting done with the same
    // painter.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect cell = option.rect;
    painter->drawLine(cell.topRight(), cell.bottomRight());
    painter->drawLine(cell.bottomLeft(), cell.bottomRight());
    painter->restore();
}

} // namespace tessarin::fennick
