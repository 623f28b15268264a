#pragma once
// The dialog that offers all 255 index colours (and, when allowed, by layer
// and by block) and answers the one the user chose.
#include "services/tessarin_app_services_export.h"

#include <QDialog>

class QLabel;

namespace tessarin::controls {

class ColorIndexGrid;

class TESSARIN_APP_SERVICES_EXPORT ColorIndexDialog : public QDialog {
    Q_OBJECT
public:
    ColorIndexDialog(int current, bool allowMetaColor, int layerColor, QWidget* parent = nullptr);

    int chosenIndex() const { return chosen_; }
    ColorIndexGrid* grid() const { return grid_; }

private:
    void choose(int index);

    ColorIndexGrid* grid_;
    QLabel* chosenLabel_;
    QWidget* chosenSwatch_;
    int layerColor_;
    int chosen_;
};

} // namespace tessarin::controls
