#pragma once
// A drop-down list of index colours with painted swatches: "VonLayer" and
// "VonBlock" when meta colours are allowed, the standard colours 1 to 7, the
// colours added by the program, and "Andere Farbe..." that opens the grid of
// all 255. selectionChanged fires when the user chooses, never when the
// program selects.
#include "services/tessarin_app_services_export.h"

#include <QColor>
#include <QComboBox>

namespace tessarin::controls {

class TESSARIN_APP_SERVICES_EXPORT ColorIndexCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ColorIndexCombo(QWidget* parent = nullptr);

    // The index of the selected colour, 0 and 256 included; -1 when none.
    int selectedColorIndex() const;
    // Selects the colour, adding it to the list when it is not there yet.
    // False (and nothing changes) for a value outside 0..256.
    bool selectColorIndex(int index);
    // Lists the colour (once); false for a value outside 0..256.
    bool addColorIndex(int index);
    // The list row of a colour, -1 when it is not listed.
    int comboRowOf(int index) const;
    // Asks the user for any colour; true and `index` set when one was chosen.
    bool chooseInDialog(int& index, bool allowMetaColor, int layerColor);

    void setByLayerColor(const QColor& color);
    void setByBlockColor(const QColor& color);
    bool allowMetaColor() const { return allowMetaColor_; }
    void setAllowMetaColor(bool allow);
    int currentLayerColor() const { return currentLayerColor_; }
    void setCurrentLayerColor(int index);
    int numberOfUserColors() const { return numberOfUserColors_; }
    void setNumberOfUserColors(int count) { numberOfUserColors_ = count; }
    bool fireOnOtherSelected() const { return fireOnOtherSelected_; }
    void setFireOnOtherSelected(bool fire) { fireOnOtherSelected_ = fire; }
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);
    bool aboutDisplay() const { return aboutDisplay_; }
    void setAboutDisplay(bool show) { aboutDisplay_ = show; }
    void showAbout();

signals:
    void selectionChanged(int colorIndex);

private:
    void onActivated(int row);
    void insertColorRow(int row, int index);
    QIcon swatch(int index) const;
    void repaintSwatches();
    int otherRow() const { return count() - 1; }

    bool allowMetaColor_ = true;
    int currentLayerColor_ = 7;
    int numberOfUserColors_ = 0;
    bool fireOnOtherSelected_ = true;
    bool aboutDisplay_ = false;
    QColor byLayerColor_;
    QColor byBlockColor_;
    QColor backgroundColor_;
    int lastRow_ = -1;
};

} // namespace tessarin::controls
