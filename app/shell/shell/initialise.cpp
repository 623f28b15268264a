#include "shell/initialise.h"

#include "balances/balance_window_makers.h"
#include "base/ini_refusal_notice.h"
#include "base/shell_icons.h"
#include "catalogue/table_classes.h"
#include "editor/pages/editor_classes.h"
#include "editor/styles/wexplfstop.h"
#include "gui/dialog_focus_return.h"
#include "gui/german_translations.h"
#include "gui/window_placement.h"
#include "projects/project_classes.h"
#include "projects/project_window_maker.h"
#include "tables/damaged_order_offer.h"
#include "tables/table_upgrade.h"

#include <QApplication>

namespace tessarin::shell {

void initialise(QCoreApplication& application) {
    gui::installGermanTranslations(application);
    tables::installDictionary();
    tables::installDamagedOrderOffer();
    base::installIniRefusalNotice();
    // Quarnel registers its classes when it is loaded; calling it here also
    // makes sure the program links and loads it.
    catalogue::registerTableClasses();
    projects::installProjectWindowMaker();
    editor::installDesignationExplorerMaker();
    editor::registerEditorClasses();
    projects::registerProjectClasses();
    balances::installBalanceWindowMakers();
    if (qobject_cast<QApplication*>(&application) != nullptr) {
        // Every window without an icon of its own carries the program's,
        // every window opens wholly on the screen, and a closed dialog gives
        // the keyboard back to the control that opened it.
        QApplication::setWindowIcon(base::shellIcon(QStringLiteral("AAAAPPICO")));
        gui::WindowPlacementGuard::install();
        gui::DialogFocusReturn::install();
    }
}

} // namespace tessarin::shell
