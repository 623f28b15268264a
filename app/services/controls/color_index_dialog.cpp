/*
 * Builds the colour dialog: the index grid on top, a row with the optional by-layer and by-block
 * buttons plus a label and swatch of the current choice, and OK and Abbrechen below. Every way of
 * choosing goes through choose: a grid click, a meta button, a grid double-click and the starting
 * value. choose keeps chosen_, the grid's highlight, the label and the swatch in step, and a
 * double-click also accepts. The caller reads chosenIndex once the dialog has closed.
 */
#include "controls/color_index_dialog.h"

#include "controls/aci_palette.h"
#include "controls/color_index_grid.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tessarin::controls {

ColorIndexDialog::ColorIndexDialog(int current, bool allowMetaColor, int layerColor, QWidget* parent)
    : QDialog(parent), grid_(new ColorIndexGrid(this)), chosenLabel_(new QLabel(this)),
      chosenSwatch_(new QWidget(this)), layerColor_(layerColor), chosen_(current) {
    setWindowTitle(QStringLiteral("Farbe wählen"));
    chosenSwatch_->setFixedSize(32, 16);
    chosenSwatch_->setAutoFillBackground(true);

    auto* metaRow = new QHBoxLayout;
    if (allowMetaColor) {
        for (const int meta : {byLayerIndex, byBlockIndex}) {
            auto* button = new QPushButton(aciName(meta), this);
            button->setObjectName(meta == byLayerIndex ? QStringLiteral("byLayer")
                                                       : QStringLiteral("byBlock"));
            connect(button, &QPushButton::clicked, this, [this, meta] { choose(meta); });
            metaRow->addWidget(button);
        }
    }
    // The stretch pushes the label and swatch to the right end whether or not the meta buttons
    // exist.
    metaRow->addStretch();
    metaRow->addWidget(chosenLabel_);
    metaRow->addWidget(chosenSwatch_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(grid_, &ColorIndexGrid::indexClicked, this, &ColorIndexDialog::choose);
    connect(grid_, &ColorIndexGrid::indexDoubleClicked, this, [this](int index) {
        choose(index);
        accept();
    });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(metaRow);
    layout->addWidget(buttons);
    // The condition groups as (allowMetaColor || isColorIndex(current)), so without meta colours a
    // current value that isColorIndex rejects, such as 256, starts at 7 instead.
    choose(allowMetaColor || isColorIndex(current) ? current : 7);
}

void ColorIndexDialog::choose(int index) {
    chosen_ = index;
    // For 0 or 256 the grid finds no cell, so while a meta colour is chosen no cell is
    // highlighted.
    grid_->setCurrentIndex(index);
    chosenLabel_->setText(QStringLiteral("Farbe: %1").arg(aciName(index)));
    // By layer shows the layer colour passed in at construction; any other index, by block
    // included, shows its own aciColor.
    const QColor shown = index == byLayerIndex ? aciColor(layerColor_) : aciColor(index);
    QPalette swatch = chosenSwatch_->palette();
    swatch.setColor(QPalette::Window, shown);
    chosenSwatch_->setPalette(swatch);
}

} // namespace tessarin::controls
