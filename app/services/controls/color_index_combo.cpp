/*
 * A combo box of index colours: each colour row carries its index as item data, and a last row,
 * Andere Farbe..., carries -1. Choosing a colour row emits selectionChanged at once. Choosing the
 * last row asks the installed ColorChooser, then adds and selects the chosen colour, emitting only
 * when fireOnOtherSelected_ is set. lastRow_ remembers the last colour row so a cancel can return
 * to it, and the meta swatches are redrawn whenever the layer or block colour changes.
 */
#include "controls/color_index_combo.h"

#include "controls/aci_palette.h"
#include "controls/color_chooser.h"
#include "gui/message_service.h"

#include <QPainter>

namespace tessarin::controls {

namespace {

constexpr int otherMarker = -1;

bool isListable(int index) {
    return index >= byBlockIndex && index <= byLayerIndex;
}

QString rowText(int index) {
    if (index == byBlockIndex || index == byLayerIndex)
        return aciName(index);
    if (index <= 7)
        return QStringLiteral("%1 %2").arg(index).arg(aciName(index));
    return QStringLiteral("Farbe %1").arg(index);
}

} // namespace

ColorIndexCombo::ColorIndexCombo(QWidget* parent) : QComboBox(parent) {
    setIconSize(QSize(24, 12));
    addItem(QStringLiteral("Andere Farbe..."), otherMarker);
    // Each row goes in at the row of the other-colour entry, so it lands just above it and 1..7
    // end up in order.
    for (int index = 1; index <= 7; ++index)
        insertColorRow(otherRow(), index);
    // Adds VonLayer, then VonBlock, giving the start list VonLayer, VonBlock, 1 to 7, Andere
    // Farbe..., with 7 selected at row 8.
    setAllowMetaColor(true);
    lastRow_ = comboRowOf(7);
    setCurrentIndex(lastRow_);
    connect(this, &QComboBox::activated, this, &ColorIndexCombo::onActivated);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        // The other-colour row is never recorded, so lastRow_ stays on the colour that was shown
        // before it was picked.
        if (row != otherRow())
            lastRow_ = row;
    });
}

int ColorIndexCombo::selectedColorIndex() const {
    const int row = currentIndex();
    return row < 0 || row == otherRow() ? -1 : itemData(row).toInt();
}

bool ColorIndexCombo::selectColorIndex(int index) {
    if (!addColorIndex(index))
        return false;
    setCurrentIndex(comboRowOf(index));
    return true;
}

bool ColorIndexCombo::addColorIndex(int index) {
    if (!isListable(index))
        return false;
    if (comboRowOf(index) >= 0)
        return true;
    // The meta colours stay on top; the others follow in their order.
    int row = 0;
    // Example: with VonLayer, VonBlock, 1 and 7 listed, adding 5 stops at the row of 7 and goes
    // before it; adding 30 finds no larger index and goes just above the other-colour row.
    while (row < otherRow()) {
        const int listed = itemData(row).toInt();
        if (isColorIndex(index) && isColorIndex(listed) && listed > index)
            break;
        if (index == byBlockIndex && listed != byLayerIndex)
            break;
        // VonLayer always goes in at row 0.
        if (index == byLayerIndex)
            break;
        ++row;
    }
    insertColorRow(row, index);
    return true;
}

int ColorIndexCombo::comboRowOf(int index) const {
    for (int row = 0; row < otherRow(); ++row)
        if (itemData(row).toInt() == index)
            return row;
    return -1;
}

bool ColorIndexCombo::chooseInDialog(int& index, bool allowMetaColor, int layerColor) {
    const std::optional<int> chosen = ColorChooser::current().choose(this, index, allowMetaColor, layerColor);
    // A cancel, an index outside 0..256, or a meta colour when none is allowed leaves index
    // unchanged and answers false.
    if (!chosen || !isListable(*chosen) || (!allowMetaColor && !isColorIndex(*chosen)))
        return false;
    index = *chosen;
    return true;
}

void ColorIndexCombo::setAllowMetaColor(bool allow) {
    allowMetaColor_ = allow;
    const int selected = selectedColorIndex();
    for (const int meta : {byLayerIndex, byBlockIndex}) {
        const int row = comboRowOf(meta);
        // A meta colour that is selected stays listed even when meta colours are turned off.
        if (allow && row < 0)
            addColorIndex(meta);
        else if (!allow && row >= 0 && selected != meta)
            removeItem(row);
    }
}

void ColorIndexCombo::setCurrentLayerColor(int index) {
    currentLayerColor_ = index;
    repaintSwatches();
}

void ColorIndexCombo::setByLayerColor(const QColor& color) {
    byLayerColor_ = color;
    repaintSwatches();
}

void ColorIndexCombo::setByBlockColor(const QColor& color) {
    byBlockColor_ = color;
    repaintSwatches();
}

void ColorIndexCombo::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    QPalette shown = palette();
    shown.setColor(QPalette::Base, color);
    shown.setColor(QPalette::Button, color);
    setPalette(shown);
}

void ColorIndexCombo::showAbout() {
    gui::MessageService::instance().information(
        QStringLiteral("Farbauswahl"),
        QStringLiteral("Farbauswahl nach Farbnummer (1 bis 255, VonLayer, VonBlock)"), QMessageBox::Ok,
        QMessageBox::NoButton, this);
}

void ColorIndexCombo::onActivated(int row) {
    if (row != otherRow()) {
        emit selectionChanged(itemData(row).toInt());
        return;
    }
    const int before = lastRow_;
    // The chooser starts from the colour of the remembered row, or from 7 when there is none.
    int index = before >= 0 ? itemData(before).toInt() : 7;
    if (!chooseInDialog(index, allowMetaColor_, currentLayerColor_)) {
        // On cancel the selection goes back to the row shown before.
        setCurrentIndex(before);
        return;
    }
    selectColorIndex(index);
    if (fireOnOtherSelected_)
        emit selectionChanged(index);
}

void ColorIndexCombo::insertColorRow(int row, int index) {
    insertItem(row, swatch(index), rowText(index), index);
}

QIcon ColorIndexCombo::swatch(int index) const {
    QColor fill = aciColor(index);
    // VonLayer shows the set colour, or else the RGB of the current layer colour index; VonBlock
    // shows the set colour, or else white.
    if (index == byLayerIndex)
        fill = byLayerColor_.isValid() ? byLayerColor_ : aciColor(currentLayerColor_);
    else if (index == byBlockIndex)
        fill = byBlockColor_.isValid() ? byBlockColor_ : QColor(Qt::white);
    QPixmap pixmap(iconSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    painter.setBrush(fill);
    // The rectangle is shrunk by one pixel so the right and bottom edges of the pen stay inside
    // the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

void ColorIndexCombo::repaintSwatches() {
    for (int row = 0; row < otherRow(); ++row)
        setItemIcon(row, swatch(itemData(row).toInt()));
}

} // namespace tessarin::controls
