#include "dde/explorer_slot.h"

namespace tessarin::dde {

DesignationExplorer* ExplorerSlot::ensure() {
    // The QPointer turns null once the explorer is deleted elsewhere, so a deleted or ending
    // explorer is made anew here.
    if ((!explorer_ || explorer_->CAPTION().isEmpty()) && designationExplorerMaker())
        explorer_ = designationExplorerMaker()(catalogue_->data(), server_);
    return explorer_;
}

void ExplorerSlot::destroy() {
    delete explorer_.data();
    explorer_ = nullptr;
}

} // namespace tessarin::dde
