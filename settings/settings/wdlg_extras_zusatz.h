#pragma once
// The add-on page of the settings dialog: the raster add-on (which program,
// where its module is, whether AutoCAD loads it always) and the SICAD
// conversion program.
#include "fennick/my_dialog_window.h"
#include "settings/pirundel_export.h"
#include "ui_wdlg_extras_zusatz.h"

class QAbstractButton;

namespace tessarin::registry {
template <class T> class RegistrySetting;
}

namespace tessarin::settings {

class ExtrasContext;

class PIRUNDEL_EXPORT wdlgExtrasZusatz : public tessarin::fennick::MyDialogWindow,
                                         private Ui::wdlgExtrasZusatz_PX {
    Q_OBJECT
public:
    // Reads its values at once from `context`, which outlives the page.
    wdlgExtrasZusatz(QWidget* owner, ExtrasContext& context, int id = 0);

    // Writes the raster program, the path of the chosen one only, the SICAD
    // program and the load flag.
    void Save();

    Q_INVOKABLE void ListBoxSelect(QComboBox* control);
    Q_INVOKABLE void ButtonClick(QAbstractButton* control);
    Q_INVOKABLE void EditChange(QLineEdit* control);
    Q_INVOKABLE void PBRASTER();
    Q_INVOKABLE void PBSICAD();

    QComboBox* RasterList() const { return CBRASTER; }
    QLineEdit* RasterPath() const { return SLERASTER; }
    QCheckBox* LoadRaster() const { return CHKRASTER; }
    QLineEdit* SicadPath() const { return SLESICAD; }
    QPushButton* RasterButton() const { return Ui::wdlgExtrasZusatz_PX::PBRASTER; }
    QPushButton* SicadButton() const { return Ui::wdlgExtrasZusatz_PX::PBSICAD; }

signals:
    // Any change the user makes on the page.
    void changed();

private:
    void readValues();
    // The setting that keeps the path of the list item `index` (0 or 1);
    // none when no item is chosen.
    static const tessarin::registry::RegistrySetting<QString>* pathSettingOf(int index);
    QString storedPathOf(int index) const;

    ExtrasContext& context_;
    QString storedProgram_;
};

} // namespace tessarin::settings
