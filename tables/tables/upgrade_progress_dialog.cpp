/*
 * Forwards each progress report to a parentless WDLGUPDATEOBJEKTDBS held through a QPointer, so
 * calls after end() or after the dialog is destroyed do nothing.
 */
#include "tables/upgrade_progress_dialog.h"

#include "fennick/wdlg_update_objekt_dbs.h"

#include <algorithm>

namespace tessarin::tables {

namespace {

std::uint32_t totalOf(long count) {
    // Negative counts become 0 before the cast, so -1 gives 0 rather than 4294967295.
    return static_cast<std::uint32_t>(std::max(count, 0L));
}

} // namespace

UpgradeProgressDialog::UpgradeProgressDialog() : dialog_(new fennick::WDLGUPDATEOBJEKTDBS(nullptr)) {}

fennick::WDLGUPDATEOBJEKTDBS* UpgradeProgressDialog::dialog() const {
    return dialog_;
}

UpgradeProgressDialog::~UpgradeProgressDialog() {
    // Ends the dialog even when the upgrade returns without calling end(); a second end() returns
    // at once.
    end();
}

void UpgradeProgressDialog::setANZAHLDATEIEN(long count) {
    if (dialog_)
        dialog_->ANZAHLDATEIEN(totalOf(count));
}

void UpgradeProgressDialog::setANZAHLSAETZE(long count) {
    if (dialog_)
        dialog_->ANZAHLSAETZE(totalOf(count));
}

void UpgradeProgressDialog::setDATEI(const QString& name) {
    if (dialog_)
        dialog_->DATEI(name);
}

void UpgradeProgressDialog::UPDATEBARDATEI(long position) {
    if (dialog_)
        dialog_->UPDATEBARDATEI(position);
}

void UpgradeProgressDialog::setSATZ(long recno) {
    if (dialog_)
        dialog_->SATZ(recno);
}

void UpgradeProgressDialog::UPDATEBARSATZ(long recno) {
    if (dialog_)
        dialog_->UPDATEBARSATZ(recno);
}

void UpgradeProgressDialog::show() {
    if (dialog_)
        dialog_->Show(fennick::MyDialogWindow::ShowCentered);
}

void UpgradeProgressDialog::end() {
    if (!dialog_)
        return;
    dialog_->EndDialog(0);
    // Deletion waits for the event loop; clearing the pointer now makes the later calls no-ops.
    dialog_->deleteLater();
    dialog_.clear();
}

} // namespace tessarin::tables
