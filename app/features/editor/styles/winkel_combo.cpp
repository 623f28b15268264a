/*
 * Fills an editable combo with angle texts: FILLWINKEL clears the list and adds angleTexts(step),
 * and angleText pads each angle to a width of three characters.
 */
#include "editor/styles/winkel_combo.h"

namespace tessarin::editor {

WINKELCOMBO::WINKELCOMBO(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    FILLWINKEL();
    setCurrentIndex(count() > 0 ? 0 : -1);
}

QString WINKELCOMBO::angleText(int degrees) {
    return QStringLiteral("%1").arg(degrees, 3);
}

QStringList WINKELCOMBO::angleTexts(int step) {
    QStringList texts;
    if (step <= 0) {
        return texts;
    }
    // Step 30 gives 12 entries, 0 to 330; step 7 gives 51 entries, ending at 350.
    const int entries = 360 / step;
    for (int i = 1; i <= entries; ++i) {
        texts << angleText((i - 1) * step);
    }
    return texts;
}

void WINKELCOMBO::FILLWINKEL(int step) {
    clear();
    addItems(angleTexts(step));
}

} // namespace tessarin::editor
