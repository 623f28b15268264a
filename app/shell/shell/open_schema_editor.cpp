// The main window's command that opens the area-balance schema editor.
#include "balances/schemas/wdta_fl_bil_def.h"
#include "balances/wdta_fl_bil.h"
#include "base/common_helpers.h"
#include "gui/message_service.h"
#include "gui/window_placement.h"
#include "shell/jop2000.h"
#include "shell/my_shell_window.h"

namespace tessarin::shell {

void MYSHELLWINDOW::EXTRASFLBIL() {
    // A schema view reads the schemata: they are not edited while one shows.
    const JOP2000* application = JOP2000::application();
    if ((application != nullptr && application->LFLBILOPEN()) || balances::WDTAFLBIL::openWindows() > 0) {
        tessarin::gui::MessageService::instance().warning(
            QStringLiteral("Flächenbilanz"),
            QStringLiteral("Ich kann die Flächenbilanzverwaltung nicht laden,\r\n"
                           "wenn eine Flächenbilanz angezeigt wird!\r\n"
                           "Bitte schließen Sie das Flächenbilanzfenster!"),
            QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    auto* editor = new balance_schemas::WDTAFLBILDEF(this);
    tessarin::gui::showInArea(MdiArea(), editor, QSize(720, 540));
    tessarin::base::RESTOREWORKPATH();
}

} // namespace tessarin::shell
