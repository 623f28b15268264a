#include "base/initialise_base.h"

#include "base/ini_refusal_notice.h"
#include "base/shell_icons.h"
#include "catalogue/table_classes.h"
#include "gui/alt_letters_type_nothing.h"
#include "gui/dialog_focus_return.h"
#include "gui/german_translations.h"
#include "gui/window_placement.h"
#include "tables/damaged_order_offer.h"
#include "tables/table_upgrade.h"

#include <QApplication>

namespace tessarin::base {

void initialiseBase(QCoreApplication& application) {
    gui::installGermanTranslations(application);
    tables::installDictionary();
    tables::installDamagedOrderOffer();
    installIniRefusalNotice();
    // Quarnel registers its classes when it is loaded; calling it here also
    // makes sure the program links and loads it.
    catalogue::registerTableClasses();
    if (qobject_cast<QApplication*>(&application) != nullptr) {
        // Every window without an icon of its own carries the program's,
        // every window opens wholly on the screen, and a closed dialog gives
        // the keyboard back to the control that opened it; an Alt letter
        // that nothing takes types nothing into a text.
        QApplication::setWindowIcon(shellIcon(QStringLiteral("AAAAPPICO")));
        gui::WindowPlacementGuard::install();
        gui::DialogFocusReturn::install();
        gui::AltLettersTypeNothing::install();
    }
}

} // namespace tessarin::base
