/*
 * Holds the server's single explorer window: ensure builds a WEXPLFSTOP when there is none or its
 * caption is empty, and destroy deletes it and clears the pointer.
 */
#include "dde/explorer_slot.h"

namespace tessarin::dde {

WEXPLFSTOP* ExplorerSlot::ensure() {
    if (!explorer_ || explorer_->CAPTION().isEmpty())
        explorer_ = new WEXPLFSTOP(nullptr, catalogue_->data(), server_);
    return explorer_;
}

void ExplorerSlot::destroy() {
    delete explorer_.data();
    explorer_ = nullptr;
}

} // namespace tessarin::dde
