/*
 * Implements the name-and-description dialog. The constructor sets the caption by mode and wires
 * OK and cancel, and the accessors read and fill the two fields. OK ends the dialog only after the
 * texts pass the storable check and any save handed in succeeds.
 */
#include "profiles/wdlg_neues_profil.h"

#include "fennick/field_write.h"
#include "profiles/profile_names.h"
#include "profiles/profile_records.h"

namespace tessarin::profiles {

WDLGNEUESPROFIL::WDLGNEUESPROFIL(QWidget* owner, int mode)
    : tessarin::fennick::MyDialogWindow(owner, QStringLiteral("wdlgNeuesProfil_PX"), true) {
    setupUi(this);
    if (mode == CreateMode) {
        setWindowTitle(QStringLiteral("Profil erstellen"));
    } else if (mode == ChangeMode) {
        setWindowTitle(QStringLiteral("Profil ändern"));
    }
    // The handlers carry the buttons' names, as the dispatch by name wants.
    connect(Ui::WDLGNEUESPROFIL_PX::PBOK, &QPushButton::clicked, this, &WDLGNEUESPROFIL::PBOK);
    connect(Ui::WDLGNEUESPROFIL_PX::PBABBRUCH, &QPushButton::clicked, this, &WDLGNEUESPROFIL::PBABBRUCH);
}

QString WDLGNEUESPROFIL::PROFILNAME() const {
    return SLENAME->text();
}

void WDLGNEUESPROFIL::setPROFILNAME(const QString& name) {
    SLENAME->setText(name);
    // The field is locked when the standard profile's name is set and unlocked again for any other
    // name, so each call decides anew.
    SLENAME->setEnabled(!isStandardProfile(name));
}

QString WDLGNEUESPROFIL::PROFILINFO() const {
    return MLEINFO->toPlainText();
}

void WDLGNEUESPROFIL::setPROFILINFO(const QString& info) {
    MLEINFO->setPlainText(info);
}

void WDLGNEUESPROFIL::PBOK() {
    // The dialog stays open with what was typed, to be corrected.
    if (!acceptStorableProfileTexts(windowTitle(), PROFILNAME(), PROFILINFO(), this) ||
        (save_ && !save_(PROFILNAME(), PROFILINFO()))) {
        return;
    }
    EndDialog(OkResult);
}

void WDLGNEUESPROFIL::PBABBRUCH() {
    EndDialog(CancelResult);
}

// Reject goes through PBABBRUCH, so closing this way also ends the dialog with CancelResult.
void WDLGNEUESPROFIL::reject() {
    PBABBRUCH();
}

} // namespace tessarin::profiles
