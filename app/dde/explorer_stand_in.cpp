/*
 * Builds the empty always-on-top tool window that the DDE service shows and hides, and lets
 * ExplorerSlot make one on demand whenever the previous window is gone.
 */
#include "dde/explorer_stand_in.h"

#include "catalogue/db_festsetz.h"

namespace tessarin::dde {

ExplorerStandIn::ExplorerStandIn(dbFestsetz* catalogue)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), catalogue_(catalogue) {
    // Closing deletes the window, which turns the slot's QPointer null, so the next ensure builds
    // a fresh window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Festsetzungen"));
    resize(240, 360);
}

void ExplorerStandIn::SHOW() {
    show();
    raise();
}

ExplorerStandIn* ExplorerSlot::ensure() {
    if (!explorer_ || explorer_->CAPTION().isEmpty())
        explorer_ = new ExplorerStandIn(catalogue_->data());
    return explorer_;
}

void ExplorerSlot::destroy() {
    delete explorer_.data();
    explorer_ = nullptr;
}

} // namespace tessarin::dde
