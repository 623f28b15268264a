#include "balances/balance_window_makers.h"

#include "balances/wdta_fl_bil.h"
#include "balances/wexplobjtop.h"
#include "gui/window_placement.h"
#include "projects/shared/balance_windows.h"

namespace tessarin::balances {

void installBalanceWindowMakers() {
    // Both are top-level windows: they stay when the project window goes.
    projects::setBalanceWindowMaker([](QObject* owner, const QString& areaTableFile, bool onTop) -> QWidget* {
        auto* window = new WDTAFLBIL(nullptr, areaTableFile, onTop);
        // Over the window it is opened from, where the planner looks.
        gui::centreOver(window, qobject_cast<QWidget*>(owner));
        window->Show();
        return window;
    });
    projects::setObjectExplorerMaker([](QObject*, const QString& folder, const QString& name) -> QWidget* {
        auto* explorer = new WEXPLOBJTOP(nullptr, folder, name);
        explorer->SHOW();
        return explorer;
    });
}

} // namespace tessarin::balances
