/*
 * Holds the AutoCAD page of the settings dialog: a drawing template path and a profile name. Both
 * are read from the owner's registry, with the owner's INI file as a fallback, and both are
 * written back to the registry when the owner saves. Any text change in either field marks the
 * owner as dirty. The two buttons fill the fields from a file chooser or with fixed defaults, and
 * those changes count as edits too.
 */
#include "settings/wdlg_extras_acad.h"

#include "settings/extras_access.h"
#include "settings/extras_values.h"
#include "settings/settings_choosers.h"
#include "settings/wdlg_extras.h"

#include "fennick/program_folder.h"

using namespace tessarin::settings;

wdlgExtrasACAD::wdlgExtrasACAD(wdlgExtras* owner, int /*id*/)
    : MyDialogWindow(owner, QStringLiteral("wdlgExtrasACAD_PX"), false), owner_(owner) {
    setupUi(this);
    BecomePage();
    // These are connected before readValues, so filling the fields already calls ChkSave(true).
    // The owner clears that flag at the end of its own constructor.
    for (QLineEdit* field : {SLEPROTOTYP, SLEPROFIL}) {
        connect(field, &QLineEdit::textChanged, this, [this, field] { EditChange(field); });
    }
    connect(Ui::wdlgExtrasACAD_PX::PB_PROTOTYP, &QPushButton::clicked, this, &wdlgExtrasACAD::PB_PROTOTYP);
    connect(Ui::wdlgExtrasACAD_PX::PBSTANDARD, &QPushButton::clicked, this, &wdlgExtrasACAD::PBSTANDARD);
    readValues();
}

void wdlgExtrasACAD::readValues() {
    _Class_Registry* registry = owner_->Registry();
    const QString profile = registryString(registry, kExtrasKey, kProfil);
    SLEPROTOTYP->setText(registryString(registry, kExtrasKey, kPrototyp));
    SLEPROFIL->setText(profile);
    // The INI fallback is used only when the registry has no template. For example, if the
    // registry profile is "X" and the template is empty, the template comes from the INI file and
    // the profile stays "X".
    if (SLEPROTOTYP->text().isEmpty()) {
        IniFileSpec* ini = owner_->IniFile();
        SLEPROTOTYP->setText(iniString(ini, kIniAcad, QStringLiteral("Prototyp")));
        // A profile the registry already holds stays: only a missing one is
        // taken from the older INI file, so that saving cannot replace it.
        if (profile.isEmpty()) {
            SLEPROFIL->setText(iniString(ini, kIniAcad, QStringLiteral("Profil")));
        }
    }
}

void wdlgExtrasACAD::PB_PROTOTYP() {
    // Opens in the "SYS" sibling folder with a DWT filter and an all-files filter. Cancelling
    // returns an empty string, which leaves the field unchanged.
    const QString chosen = chooseFileToOpen(
        this, QStringLiteral("Zeichnungsvorlagendatei suchen..."),
        tessarin::fennick::siblingFolder(QStringLiteral("SYS")), QStringLiteral("*.DWT"),
        {{QStringLiteral("*.DWT"), QStringLiteral("Zeichnungsvorlagendatei")}, allFilesFilter()});
    if (!chosen.isEmpty()) {
        SLEPROTOTYP->setText(chosen);
    }
}

// Fills both fields with the fixed defaults. Because this goes through setText, it also marks the
// dialog dirty.
void wdlgExtrasACAD::PBSTANDARD() {
    SLEPROTOTYP->setText(tessarin::fennick::siblingFolder(QStringLiteral("SYS")) +
                         QStringLiteral("Tessarin.DWT"));
    SLEPROFIL->setText(QStringLiteral("Kardune Tessarin"));
}

void wdlgExtrasACAD::EditChange(QLineEdit* /*control*/) {
    owner_->ChkSave(true);
}

// Called from the owner's PBSAVE. Writes both texts exactly as they stand, empty ones included.
void wdlgExtrasACAD::Save() {
    _Class_Registry* registry = owner_->Registry();
    registryWriteString(registry, kExtrasKey, kPrototyp, SLEPROTOTYP->text());
    registryWriteString(registry, kExtrasKey, kProfil, SLEPROFIL->text());
}
