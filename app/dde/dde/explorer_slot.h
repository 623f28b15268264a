#pragma once
// The DDE service's one designation explorer: made on demand, forgotten
// when it ends. An explorer whose caption is empty is ending and counts as
// none.
#include "dde/tessarin_app_dde_export.h"

#include <QPointer>

#include "catalogue/db_festsetz.h"
#include "dde/designation_explorer.h"

namespace tessarin::dde {

class VKRX_DDESERVER;
class TESSARIN_APP_DDE_EXPORT ExplorerSlot {
public:
    // The explorers are made over the catalogue that `catalogue` points to
    // (the service's, which it replaces when the profile changes).
    ExplorerSlot(QPointer<catalogue::dbFestsetz>* catalogue, VKRX_DDESERVER* server)
        : catalogue_(catalogue), server_(server) {}

    DesignationExplorer* current() const { return explorer_; }
    // The explorer, made anew (hidden, filled) when there is none or it ends;
    // nullptr while no maker is installed.
    DesignationExplorer* ensure();
    void forget() { explorer_ = nullptr; }
    // Closes and destroys the explorer.
    void destroy();

private:
    QPointer<catalogue::dbFestsetz>* catalogue_;
    VKRX_DDESERVER* server_;
    QPointer<DesignationExplorer> explorer_;
};

} // namespace tessarin::dde
