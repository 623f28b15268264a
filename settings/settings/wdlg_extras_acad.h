#pragma once
// The AutoCAD page of the settings dialog: the template drawing for new
// drawings and the AutoCAD Map profile the program works with.
#include "fennick/my_dialog_window.h"
#include "settings/pirundel_export.h"
#include "ui_wdlg_extras_acad.h"

namespace tessarin::settings {

class ExtrasContext;

class PIRUNDEL_EXPORT wdlgExtrasACAD : public tessarin::fennick::MyDialogWindow,
                                       private Ui::wdlgExtrasACAD_PX {
    Q_OBJECT
public:
    // Reads its values at once from `context`, which outlives the page.
    wdlgExtrasACAD(QWidget* owner, ExtrasContext& context, int id = 0);

    // Writes the template file and the profile name.
    void Save();

    Q_INVOKABLE void PB_PROTOTYP();
    Q_INVOKABLE void PBSTANDARD();
    Q_INVOKABLE void EditChange(QLineEdit* control);

    QLineEdit* Prototyp() const { return SLEPROTOTYP; }
    QLineEdit* Profil() const { return SLEPROFIL; }
    QPushButton* PrototypButton() const { return Ui::wdlgExtrasACAD_PX::PB_PROTOTYP; }
    QPushButton* StandardButton() const { return Ui::wdlgExtrasACAD_PX::PBSTANDARD; }

signals:
    // Any change the user makes on the page.
    void changed();

private:
    void readValues();

    ExtrasContext& context_;
};

} // namespace tessarin::settings
