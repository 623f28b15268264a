#pragma once
// The general page of the settings dialog: confirmations at program end,
// keeping the window geometry, and the font of the edit fields.
#include "fennick/my_dialog_window.h"
#include "settings/pirundel_export.h"
#include "ui_wdlg_extras_allgemein.h"

class QAbstractButton;

namespace tessarin::settings {

class ExtrasContext;

class PIRUNDEL_EXPORT wdlgExtrasAllgemein : public tessarin::fennick::MyDialogWindow,
                                            private Ui::wdlgExtrasAllgemein_PX {
    Q_OBJECT
public:
    // Reads its values at once from `context`, which outlives the page.
    wdlgExtrasAllgemein(QWidget* owner, ExtrasContext& context, int id = 0);

    // Writes the three flags and the font choice.
    void Save();

    // The value of the font radio group: "1", "2" or "3" for the chosen
    // button; a stored value that names no button is kept as it was read.
    QString RBGSCHRIFTART() const { return radioValue_; }
    void setRBGSCHRIFTART(const QString& value);

    // Enables "..." only while "Andere" is chosen.
    Q_INVOKABLE void CHKPBFONT();
    Q_INVOKABLE void ButtonClick(QAbstractButton* control);
    Q_INVOKABLE void PBFONT();

    // The radio value from a stored text: the greater, in text order, of
    // "1" and the text.
    static QString radioValueFrom(const QString& stored);

    // The controls, for the dialog's callers and tests.
    QCheckBox* ConfirmClose() const { return CHKB_CONFIRMCLOSE; }
    QCheckBox* KeepSize() const { return CHKB_SIZE; }
    QCheckBox* ConfirmCloseAcad() const { return CHKCLOSEACAD; }
    QRadioButton* RadioWindows() const { return RDBWINDOWS; }
    QRadioButton* RadioKardune() const { return RDBKARDUNE; }
    QRadioButton* RadioAndere() const { return RDBANDERE; }
    QPushButton* FontButton() const { return Ui::wdlgExtrasAllgemein_PX::PBFONT; }
    QLineEdit* SampleWindows() const { return SLEWINDOWS; }
    QLineEdit* SampleKardune() const { return SLEKARDUNE; }
    QLineEdit* SampleAndere() const { return SLEANDERE; }

signals:
    // Any change the user makes on the page.
    void changed();

private:
    void readValues();
    void prepareSamples();

    ExtrasContext& context_;
    QString radioValue_ = QStringLiteral("1");
};

} // namespace tessarin::settings
