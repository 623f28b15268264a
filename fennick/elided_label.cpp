/*
 * A QLabel whose text is drawn cut off with an ellipsis at the right to fit its contents width
 * instead of widening it. The minimum width is four average characters, the preferred height is
 * one line, and drawing keeps the alignment and layout direction.
 */
#include "fennick/elided_label.h"

#include <QPainter>
#include <QStyle>

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * 4 + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::sizeHint() const {
    return QLabel::sizeHint().boundedTo(QSize(QWIDGETSIZE_MAX, minimumSizeHint().height()));
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}
