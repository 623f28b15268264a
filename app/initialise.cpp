#include "initialise.h"

#include "balances/balance_window_makers.h"
#include "catalogue/table_classes.h"
#include "editor/editor_classes.h"
#include "gui/german_translations.h"
#include "projects/project_classes.h"
#include "projects/project_window_maker.h"
#include "shell/ini_refusal_notice.h"
#include "tables/damaged_order_offer.h"
#include "tables/table_upgrade.h"

namespace tessarin {

void initialise(QCoreApplication& application) {
    gui::installGermanTranslations(application);
    tables::installDictionary();
    tables::installDamagedOrderOffer();
    shell::installIniRefusalNotice();
    // Quarnel registers its classes when it is loaded; calling it here also
    // makes sure the program links and loads it.
    catalogue::registerTableClasses();
    projects::installProjectWindowMaker();
    editor::registerEditorClasses();
    projects::registerProjectClasses();
    balances::installBalanceWindowMakers();
}

} // namespace tessarin
