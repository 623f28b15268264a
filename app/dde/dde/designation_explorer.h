#pragma once
// The designation explorer as the DDE service "VKRX" drives it: made on
// demand over the service's catalogue, refilled when the catalogue changes,
// shown and hidden for the CAD-side module. The editor makes the window and
// installs its maker at start, so that the service needs none of the
// editor's windows.
#include "dde/tessarin_app_dde_export.h"
#include "fennick/my_explorer.h"

#include <functional>

namespace tessarin::catalogue {
class dbFestsetz;
}
namespace tessarin::dde {

class VKRX_DDESERVER;
class TESSARIN_APP_DDE_EXPORT DesignationExplorer : public fennick::MyExplorer {
    Q_OBJECT
public:
    using fennick::MyExplorer::MyExplorer;

    // Rebuilds the tree. `catalogue` replaces the kept one only when that
    // one is gone or closed.
    virtual void INITDATA(catalogue::dbFestsetz* catalogue = nullptr) = 0;
    // Shown on top at its own place, visible flag set.
    virtual void SHOW() = 0;
    // Hidden, visible flag cleared.
    virtual void AUSBLENDEN() = 0;
    virtual bool VISIBLE() const = 0;
    virtual catalogue::dbFestsetz* catalogue() const = 0;
    // Empty once the explorer is being destroyed.
    QString CAPTION() const { return windowTitle(); }
};

// Makes a hidden, filled explorer over `catalogue` that tells `server` when it ends.
using DesignationExplorerMaker =
    std::function<DesignationExplorer*(catalogue::dbFestsetz* catalogue, VKRX_DDESERVER* server)>;
TESSARIN_APP_DDE_EXPORT void setDesignationExplorerMaker(DesignationExplorerMaker maker);
// The maker installed, empty for none.
const DesignationExplorerMaker& designationExplorerMaker();

} // namespace tessarin::dde
