// The main window's commands that open the designation editor and the
// master catalogue's list window.
#include "base/common_helpers.h"
#include "editor/wdta_festsetz.h"
#include "editor/wdta_obj_verw.h"
#include "gui/message_service.h"
#include "gui/window_placement.h"
#include "shell/my_shell_window.h"

#include <memory>

namespace tessarin::shell {

// Restores the work path, then builds the editor. If the editor reports an opening error, the
// error text appears inside a warning and the early return lets the unique_ptr destroy the editor,
// so no window opens.
void MYSHELLWINDOW::EXTRASOBJEKTVERWALTUNG() {
    tessarin::base::RESTOREWORKPATH();
    auto editor = std::make_unique<tessarin::editor::WDTAOBJVERW>(this);
    if (!editor->openingError().isEmpty()) {
        tessarin::gui::MessageService::instance().warning(
            QStringLiteral("Objektverwaltung starten"),
            QStringLiteral("Beim Start der Objektverwaltung ist ein Fehler aufgetreten.\r\n(") +
                editor->openingError() +
                QStringLiteral(")\r\nBitte überprüfen Sie, ob AutoCAD Map\r\nnoch eine Eingabe erwartet und "
                               "\r\nversuchen Sie dann den Start der Objektverwaltung erneut!"),
            QMessageBox::Ok, QMessageBox::NoButton, this);
        return;
    }
    // The unique_ptr gives up the editor only here, after it opened without an error.
    tessarin::gui::showInArea(MdiArea(), editor.release(), QSize(1100, 520));
}

void MYSHELLWINDOW::EXTRASFESTSETZUNGEN() {
    tessarin::base::RESTOREWORKPATH();
    // Unlike the object editor, the list is not checked for an opening error. VIEWTABLE fills it
    // before it is placed in the MDI area.
    auto* list = new tessarin::editor::WDTAFESTSETZ(this);
    list->VIEWTABLE();
    tessarin::gui::showInArea(MdiArea(), list, QSize(760, 460));
}

} // namespace tessarin::shell
