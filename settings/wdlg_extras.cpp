/*
 * Runs the settings dialog, which holds three tab pages (general, AutoCAD, additional software)
 * and gives them a shared registry handle and INI file spec. Each page reads its values while it
 * is being built and writes them when the dialog saves. Edits on a page call ChkSave(true) to
 * enable the save button. Saving asks every page to Save in a fixed order. Ending the dialog
 * releases the registry and INI objects, so no save can happen after that.
 */
#include "settings/wdlg_extras.h"

#include "settings/extras_values.h"
#include "settings/wdlg_extras_acad.h"
#include "settings/wdlg_extras_allgemein.h"
#include "settings/wdlg_extras_zusatz.h"

#include "registry/registry_classes.h"
#include "utility/ini_filespec.h"

using namespace tessarin::settings;

wdlgExtras::wdlgExtras(QWidget* owner) : MyDialogWindow(owner, QStringLiteral("wdlgExtras_PX"), true) {
    setupUi(this);
    setWindowTitle(QStringLiteral("Voreinstellungen"));
    // A bare file name: the INI file in the folder that is current now.
    iniFile_ = std::make_unique<IniFileSpec>(kIniFile);
    // Both the registry and the INI spec must exist before the pages are built, because each page
    // constructor reads through Registry() and IniFile().
    registry_.reset(tessarin::registry::createRegistryClass(QStringLiteral("Class_HKCU")));
    changed_ = false;

    allgemein_ = new wdlgExtrasAllgemein(this, 0);
    TABSYSTEM->addTab(allgemein_, QStringLiteral("Allgemein"));
    acad_ = new wdlgExtrasACAD(this, 0);
    TABSYSTEM->addTab(acad_, QStringLiteral("AutoCAD"));
    zusatz_ = new wdlgExtrasZusatz(this, 0);
    TABSYSTEM->addTab(zusatz_, QStringLiteral("Zusatz"));
    // Tooltip indices 0 to 2 follow the order in which the tabs were added above.
    TABSYSTEM->setTabToolTip(0, QStringLiteral("Allgemeine Einstellungen für den Kardune Tessarin-Manager"));
    TABSYSTEM->setTabToolTip(1, QStringLiteral("Einstellungen für AutoCAD Map"));
    TABSYSTEM->setTabToolTip(2, QStringLiteral("Einstellungen für Zusatzsoftware (Raster, SICAD)"));
    TABSYSTEM->setCurrentIndex(0);

    connect(OkButton(), &QPushButton::clicked, this, &wdlgExtras::PBOK);
    connect(CancelButton(), &QPushButton::clicked, this, &wdlgExtras::PBABBRUCH);
    connect(SaveButton(), &QPushButton::clicked, this, &wdlgExtras::PBSAVE);

    // Last, so that what the pages did while filling their fields leaves
    // the dialog clean.
    ChkSave(false);
}

wdlgExtras::~wdlgExtras() = default;

void wdlgExtras::ChkSave(bool dirty) {
    SaveButton()->setEnabled(dirty);
}

void wdlgExtras::PBSAVE() {
    // EndDialog resets registry_, so a click that arrives after the dialog has ended writes
    // nothing.
    if (!registry_) {
        return; // the dialog has ended
    }
    // Each page is made current before its Save is called. The tab the user was on is then
    // restored.
    const int selected = TABSYSTEM->currentIndex();
    TABSYSTEM->setCurrentWidget(allgemein_);
    allgemein_->Save();
    TABSYSTEM->setCurrentWidget(acad_);
    acad_->Save();
    TABSYSTEM->setCurrentWidget(zusatz_);
    zusatz_->Save();
    TABSYSTEM->setCurrentIndex(selected);
    // Records that settings were written at least once. The flag stays set even if the user later
    // cancels.
    changed_ = true;
    // Disables saving again until a page reports a new edit.
    ChkSave(false);
}

void wdlgExtras::PBOK() {
    // PBOK always writes all pages before it closes, even when nothing was edited.
    PBSAVE();
    EndDialog(QDialog::Accepted);
}

void wdlgExtras::PBABBRUCH() {
    EndDialog(QDialog::Rejected);
}

void wdlgExtras::EndDialog(int result) {
    // Released before the base class ends the dialog, so PBSAVE's guard sees the dialog as ended
    // from this point on.
    iniFile_.reset();
    registry_.reset();
    MyDialogWindow::EndDialog(result);
}
