#pragma once
// Draws an item as the view's style does, then a grid line along its right
// and bottom edge in the palette's mid colour: the list view's "grid lines"
// style. A style sheet would do the same but takes over the painting of
// selected items, and their text disappears.
#include "fennick/fennick_export.h"
#include <QStyledItemDelegate>

namespace tessarin::fennick {

class FENNICK_EXPORT GridLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace tessarin::fennick
