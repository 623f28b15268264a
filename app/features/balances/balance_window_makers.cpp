#include "balances/balance_window_makers.h"

#include "balances/wdta_fl_bil.h"
#include "balances/wexplobjtop.h"
#include "gui/window_placement.h"
#include "projects/shared/balance_windows.h"

namespace tessarin::balances {

namespace {

// The window that a balance window or an object explorer belongs to: the
// top-level window of whatever opened it (the main window, for a project
// window in its area), none when nothing did.
QWidget* ownerWindowOf(QWidget* opener) {
    return opener != nullptr ? opener->window() : nullptr;
}

} // namespace

void installBalanceWindowMakers() {
    // Both are top-level windows: they stay when the project window goes.
    // They belong to the main window, as the program's other windows of
    // their own do, so that they lend the main window's menus their keys
    // (F10, a lone Alt, the menus' letters).
    projects::setBalanceWindowMaker([](QObject* owner, const QString& areaTableFile, bool onTop) -> QWidget* {
        auto* opener = qobject_cast<QWidget*>(owner);
        auto* window = new WDTAFLBIL(ownerWindowOf(opener), areaTableFile, onTop);
        // Over the window it is opened from, where the planner looks.
        gui::centreOver(window, opener);
        window->Show();
        return window;
    });
    projects::setObjectExplorerMaker(
        [](QObject* owner, const QString& folder, const QString& name) -> QWidget* {
            auto* explorer = new WEXPLOBJTOP(ownerWindowOf(qobject_cast<QWidget*>(owner)), folder, name);
            explorer->SHOW();
            return explorer;
        });
}

} // namespace tessarin::balances
