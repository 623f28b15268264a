/*
 * Fills the AutoCAD page's two fields from the shared context when the page is built, and lets the
 * user pick a template drawing or restore the defaults. Both fields are written back only when the
 * dialog calls Save. Every edit to either field emits changed, which the dialog uses to enable
 * saving.
 */
#include "settings/wdlg_extras_acad.h"

#include "settings/extras_context.h"
#include "settings/extras_values.h"
#include "settings/settings_choosers.h"

#include "fennick/program_folder.h"

namespace tessarin::settings {

wdlgExtrasACAD::wdlgExtrasACAD(QWidget* owner, ExtrasContext& context, int /*id*/)
    : fennick::MyDialogWindow(owner, QStringLiteral("wdlgExtrasACAD_PX"), false), context_(context) {
    setupUi(this);
    BecomePage();
    for (QLineEdit* field : {SLEPROTOTYP, SLEPROFIL}) {
        connect(field, &QLineEdit::textChanged, this, [this, field] { EditChange(field); });
    }
    connect(Ui::wdlgExtrasACAD_PX::PB_PROTOTYP, &QPushButton::clicked, this, &wdlgExtrasACAD::PB_PROTOTYP);
    connect(Ui::wdlgExtrasACAD_PX::PBSTANDARD, &QPushButton::clicked, this, &wdlgExtrasACAD::PBSTANDARD);
    readValues();
}

void wdlgExtrasACAD::readValues() {
    // Keeps the registry's profile in a variable, so the fallback below tests the stored value
    // rather than the field.
    const QString profile = context_.read(kProfil);
    SLEPROTOTYP->setText(context_.read(kPrototyp));
    SLEPROFIL->setText(profile);
    // The INI file is consulted only when the registry has no template. For example, an empty
    // registry template with profile "X" gives the INI template and keeps "X".
    if (SLEPROTOTYP->text().isEmpty()) {
        SLEPROTOTYP->setText(context_.read(kIniPrototyp));
        // A profile the registry already holds stays: only a missing one is
        // taken from the older INI file, so that saving cannot replace it.
        if (profile.isEmpty()) {
            SLEPROFIL->setText(context_.read(kIniProfil));
        }
    }
}

void wdlgExtrasACAD::PB_PROTOTYP() {
    const QString chosen = chooseFileToOpen(
        this, QStringLiteral("Zeichnungsvorlagendatei suchen..."),
        fennick::siblingFolder(QStringLiteral("SYS")), QStringLiteral("*.DWT"),
        {{QStringLiteral("*.DWT"), QStringLiteral("Zeichnungsvorlagendatei")}, allFilesFilter()});
    // An empty answer means the user cancelled, so the field keeps its text.
    if (!chosen.isEmpty()) {
        SLEPROTOTYP->setText(chosen);
    }
}

void wdlgExtrasACAD::PBSTANDARD() {
    // Both setText calls fire textChanged, so restoring the defaults enables saving just like a
    // user edit.
    SLEPROTOTYP->setText(fennick::siblingFolder(QStringLiteral("SYS")) + QStringLiteral("Tessarin.DWT"));
    SLEPROFIL->setText(QStringLiteral("Kardune Tessarin"));
}

void wdlgExtrasACAD::EditChange(QLineEdit* /*control*/) {
    emit changed();
}

void wdlgExtrasACAD::Save() {
    context_.write(kPrototyp, SLEPROTOTYP->text());
    context_.write(kProfil, SLEPROFIL->text());
}

} // namespace tessarin::settings
