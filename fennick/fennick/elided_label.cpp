/*
 * Sizing and drawing of ElidedLabel. firstLine cuts the text at its first CR or LF; sizeHint
 * remeasures to that line only when the text had a break; paintEvent draws shownText, the first
 * line elided at the right to the contents width.
 */
#include "fennick/elided_label.h"

#include <QPainter>
#include <QStyle>

namespace tessarin::fennick {

// Four average characters keep the minimum small whatever the text holds.
QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().averageCharWidth() * 4 + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

namespace {

// Empty or break-free text comes back whole; "a\r\nb" gives "a".
QString firstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'\r' || text.at(i) == u'\n')
            return text.left(i);
    return text;
}

} // namespace

QSize ElidedLabel::sizeHint() const {
    QSize hint = QLabel::sizeHint().boundedTo(QSize(QWIDGETSIZE_MAX, minimumSizeHint().height()));
    const QString line = firstLine(text());
    // A text without a break keeps QLabel's own width; "Kopiere\r\nDatei" is measured as "Kopiere"
    // only.
    if (line.size() != text().size()) {
        const QMargins margins = contentsMargins();
        // Measured as the label measures a text of one line (whole pixels,
        // rounded up, so that the line is not cut at this width).
        const int lineWidth = fontMetrics().boundingRect(QRect(), Qt::TextSingleLine, line).width();
        // margin() is QLabel's own margin, counted on both sides, on top of the contents margins.
        hint.setWidth(lineWidth + 2 * margin() + margins.left() + margins.right());
    }
    return hint;
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(firstLine(text()), Qt::ElideRight, contentsRect().width());
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shownText(), foregroundRole());
}

} // namespace tessarin::fennick
