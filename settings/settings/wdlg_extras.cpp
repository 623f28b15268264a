/*
 * Builds the settings dialog with three pages that share one context, and turns any change on a
 * page into an enabled save button. Saving walks the pages in turn and writes each page's fields
 * through the context. Ending the dialog releases the context first, so a later save returns at
 * once. OK saves and then accepts; Cancel only rejects, which leaves earlier saves in the
 * registry.
 */
#include "settings/wdlg_extras.h"

#include "gui/tab_order.h"

#include "settings/wdlg_extras_acad.h"
#include "settings/wdlg_extras_allgemein.h"
#include "settings/wdlg_extras_zusatz.h"

namespace tessarin::settings {

wdlgExtras::wdlgExtras(QWidget* owner)
    : fennick::MyDialogWindow(owner, QStringLiteral("wdlgExtras_PX"), true) {
    setupUi(this);
    setWindowTitle(QStringLiteral("Voreinstellungen"));
    changed_ = false;

    // All three pages hold context_ by reference, and each reads its values while it is being
    // constructed, before the changed connections below exist.
    allgemein_ = new wdlgExtrasAllgemein(this, context_, 0);
    TABSYSTEM->addTab(allgemein_, QStringLiteral("Allgemein"));
    acad_ = new wdlgExtrasACAD(this, context_, 0);
    TABSYSTEM->addTab(acad_, QStringLiteral("AutoCAD"));
    zusatz_ = new wdlgExtrasZusatz(this, context_, 0);
    TABSYSTEM->addTab(zusatz_, QStringLiteral("Zusatz"));
    const auto dirty = [this] {
        ChkSave(true);
    };
    connect(allgemein_, &wdlgExtrasAllgemein::changed, this, dirty);
    connect(acad_, &wdlgExtrasACAD::changed, this, dirty);
    connect(zusatz_, &wdlgExtrasZusatz::changed, this, dirty);
    TABSYSTEM->setTabToolTip(0, QStringLiteral("Allgemeine Einstellungen für den Kardune Tessarin-Manager"));
    TABSYSTEM->setTabToolTip(1, QStringLiteral("Einstellungen für AutoCAD Map"));
    TABSYSTEM->setTabToolTip(2, QStringLiteral("Einstellungen für Zusatzsoftware (Raster, SICAD)"));
    TABSYSTEM->setCurrentIndex(0);
    gui::tabThroughPagesFirst(TABSYSTEM);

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
    if (context_.Registry() == nullptr) {
        return; // the dialog has ended
    }
    const int selected = TABSYSTEM->currentIndex();
    // Each page is made current before its Save runs, and afterwards the tab the user had open is
    // restored.
    TABSYSTEM->setCurrentWidget(allgemein_);
    allgemein_->Save();
    TABSYSTEM->setCurrentWidget(acad_);
    acad_->Save();
    TABSYSTEM->setCurrentWidget(zusatz_);
    zusatz_->Save();
    TABSYSTEM->setCurrentIndex(selected);
    // changed_ stays true once any save has run, even if Cancel ends the dialog later.
    changed_ = true;
    ChkSave(false);
}

void wdlgExtras::PBOK() {
    PBSAVE();
    EndDialog(QDialog::Accepted);
}

void wdlgExtras::PBABBRUCH() {
    EndDialog(QDialog::Rejected);
}

void wdlgExtras::EndDialog(int result) {
    // Releasing before the base class ends the dialog makes later PBSAVE calls return early and
    // later reads give empty values.
    context_.release();
    fennick::MyDialogWindow::EndDialog(result);
}

} // namespace tessarin::settings
