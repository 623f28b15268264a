#pragma once
// The modal dialog that asks for the name of a new drawing and the drawing
// template to build it from (or to ignore the configured one). It leaves its
// outcome in the owner's CZEICHNUNG and LPROTOTYP (the project window's);
// its result is 1 after "OK" and 0 after "Abbrechen". A name the drawing
// table or a file name cannot hold is refused at "OK" with a box, and the
// dialog stays open with the name as typed.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_dialog_window.h"
#include "ui_wdlg_acad_start.h"

namespace tessarin::drawings {

class TESSARIN_APP_FEATURES_EXPORT WDLGACADSTART : public tessarin::fennick::MyDialogWindow,
                                                   private Ui::WDLGACADSTART_PX {
    Q_OBJECT
    Q_PROPERTY(QString ZEICHNUNGSNAME READ ZEICHNUNGSNAME WRITE setZEICHNUNGSNAME)
    Q_PROPERTY(QString PROTOTYP READ PROTOTYP WRITE setPROTOTYP)

public:
    static constexpr int OkResult = 1;
    static constexpr int CancelResult = 0;

    // Fills the template from "ACAD-Prototyp" in the registry, else from
    // [ACAD] "Prototyp" of "Kardune.INI", and centres the dialog.
    explicit WDLGACADSTART(QWidget* owner);

    QString ZEICHNUNGSNAME() const;
    void setZEICHNUNGSNAME(const QString& name);
    QString PROTOTYP() const;
    void setPROTOTYP(const QString& templateFile);

    Q_INVOKABLE void PB_OK();
    Q_INVOKABLE void PB_ABBRUCH();
    Q_INVOKABLE void PB_PROTOTYP();

    // The controls, for the tests.
    QPushButton* OkButton() const { return Ui::WDLGACADSTART_PX::PB_OK; }
    QPushButton* ChooseButton() const { return Ui::WDLGACADSTART_PX::PB_PROTOTYP; }
    QCheckBox* IgnoreBox() const { return CHKB_PROTOTYP; }
    QLineEdit* NameEdit() const { return SLE_ZEICHNUNGSNAME; }
    QLineEdit* TemplateEdit() const { return SLE_PROTOTYP; }

protected:
    void reject() override;

private:
    void nameChanged();
    void templateChanged();
    void ignoreClicked();
};

// The file name of a new drawing from the name the user typed: trimmed, and
// ".DWG" added unless it ends so.
TESSARIN_APP_FEATURES_EXPORT QString drawingFileName(const QString& typed);

// Lets the user pick a drawing template file in the SYS folder; its full
// name, or "" when the user cancelled.
QString GETACADPROTOTYP(QWidget* owner);

} // namespace tessarin::drawings
