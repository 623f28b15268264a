/*
 * Shows an animation dialog while the object lives: construction lets pending events run, then
 * sets the info line and shows it; destruction ends and deletes it.
 */
#include "profiles/transfer_progress.h"

#include "fennick/wdlg_animation.h"

#include <QCoreApplication>

namespace tessarin::profiles {

TransferProgress::TransferProgress(QWidget* owner, const QString& caption, const QString& info)
    : dialog_(new fennick::WDLGANIMATION(owner, caption)) {
    QCoreApplication::processEvents();
    dialog_->INFO(info);
    dialog_->SHOW();
}

TransferProgress::~TransferProgress() {
    dialog_->ENDDIALOG();
    delete dialog_;
}

} // namespace tessarin::profiles
