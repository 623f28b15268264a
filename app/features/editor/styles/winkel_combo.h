#pragma once
// WINKELCOMBO: a combo box of hatch and symbol angles in whole degrees, each
// shown as a right-aligned text of three characters ("  0", " 15", ...,
// "345"), that also takes an angle typed by hand. On its own it offers the
// angles in steps of 30 degrees and shows "  0".
#include "features/tessarin_app_features_export.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT WINKELCOMBO : public QComboBox {
    Q_OBJECT
public:
    static constexpr int DefaultStep = 30;

    explicit WINKELCOMBO(QWidget* parent = nullptr);

    // Replaces the list with the angles from 0 up to below 360 in steps of
    // `step` degrees; a step that is not positive leaves the list empty.
    Q_INVOKABLE void FILLWINKEL(int step = DefaultStep);

    // The entries FILLWINKEL makes for `step`.
    static QStringList angleTexts(int step);
    // An angle as the list shows it: right-aligned to three characters.
    static QString angleText(int degrees);
};

} // namespace tessarin::editor
