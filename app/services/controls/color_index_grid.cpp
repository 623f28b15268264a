/*
 * Paints the 255 index colours as 16-pixel cells and maps clicks back to indices. cellRect is the
 * one place that holds the layout: painting draws each cell at its rect, hit testing scans those
 * rects, and the highlight of current_ uses them too, so moving cells needs a change there only. A
 * press selects a cell and emits indexClicked; a double-click emits indexDoubleClicked.
 */
#include "controls/color_index_grid.h"

#include "controls/aci_palette.h"

#include <QMouseEvent>
#include <QPainter>

namespace tessarin::controls {

namespace {

constexpr int cell = 16;
constexpr int columns = 24;
constexpr int shadeRows = 10;
constexpr int gap = 8;

// Row of a last digit: the even shades 0,2,4,6,8 first, then the odd ones.
int shadeRow(int digit) {
    // Example: digit 3 gives 5 + 1 = row 6; digit 8 gives row 4.
    return digit % 2 == 0 ? digit / 2 : 5 + digit / 2;
}

} // namespace

ColorIndexGrid::ColorIndexGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

QSize ColorIndexGrid::sizeHint() const {
    // 24 × 16 + 1 = 385 wide and 12 × 16 + 2 × 8 + 1 = 209 high: ten shade rows, the two single
    // rows, two gaps and one pixel for the last border.
    return QSize(columns * cell + 1, (shadeRows + 2) * cell + 2 * gap + 1);
}

QRect ColorIndexGrid::cellRect(int index) const {
    // Example: 123 lies in column 123 / 10 − 1 = 11 and row shadeRow(3) = 6, giving QRect(176, 96,
    // 16, 16); 0, 256 and other values fall through to an empty rect.
    if (index >= 10 && index <= 249)
        return QRect((index / 10 - 1) * cell, shadeRow(index % 10) * cell, cell, cell);
    const int basicTop = shadeRows * cell + gap;
    if (index >= 1 && index <= 9)
        return QRect((index - 1) * cell, basicTop, cell, cell);
    if (index >= 250 && index <= 255)
        return QRect((index - 250) * cell, basicTop + cell + gap, cell, cell);
    return {};
}

int ColorIndexGrid::indexAt(QPoint position) const {
    // A plain scan over all 255 rects; the gaps and the space beside the short rows answer -1.
    for (int index = 1; index <= 255; ++index)
        if (cellRect(index).contains(position))
            return index;
    return -1;
}

void ColorIndexGrid::setCurrentIndex(int index) {
    current_ = index;
    update();
}

void ColorIndexGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Mid));
    for (int index = 1; index <= 255; ++index) {
        painter.setBrush(aciColor(index));
        // Shrunk by one pixel so the one-pixel outline covers exactly the cell's 16 pixels and
        // neighbours share none.
        painter.drawRect(cellRect(index).adjusted(0, 0, -1, -1));
    }
    // Drawn after all cells so no neighbour paints over it; an index without a cell gets no
    // highlight.
    const QRect current = cellRect(current_);
    if (!current.isEmpty()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Text), 2));
        painter.drawRect(current.adjusted(1, 1, -2, -2));
    }
}

void ColorIndexGrid::mousePressEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (index < 0)
        return;
    // Highlighted before the signal, so a receiver reading currentIndex already sees the new
    // value.
    setCurrentIndex(index);
    emit indexClicked(index);
}

void ColorIndexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        emit indexDoubleClicked(index);
}

} // namespace tessarin::controls
