#pragma once
// A record window as the program builds them, for the tests: a Designer
// layout whose controls carry the field names, and a logic class deriving
// from it privately.
#include "fennick/my_data_window.h"
#include "ui_wdta_test_person.h"

namespace tessarin::fennick {

class WDTATESTPERSON : public MyDataWindow, private Ui::WDTATESTPERSON_PX {
    Q_OBJECT
public:
    Q_INVOKABLE explicit WDTATESTPERSON(QWidget* owner = nullptr)
        : MyDataWindow(owner, QStringLiteral("WDTATESTPERSON_PX")) {
        setupUi(this);
    }
    QLineEdit* nameEdit() const { return NAME; }
    QLineEdit* betragEdit() const { return BETRAG; }
    QCheckBox* aktivBox() const { return AKTIV; }
    QGroupBox* notizGroup() const { return GB_NOTIZ; }
    QPlainTextEdit* notizEdit() const { return NOTIZ; }
};

} // namespace tessarin::fennick
