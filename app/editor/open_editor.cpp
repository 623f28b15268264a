// The main window's command that opens the designation editor.
#include "editor/wdta_obj_verw.h"
#include "shell/common_helpers.h"
#include "shell/my_shell_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>

void MYSHELLWINDOW::EXTRASOBJEKTVERWALTUNG() {
    tessarin::shell::RESTOREWORKPATH();
    auto* editor = new WDTAOBJVERW(this);
    QMdiSubWindow* frame = MdiArea()->addSubWindow(editor);
    // Closing the MDI frame deletes it, and with it the editor it holds.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setWindowIcon(editor->windowIcon());
    // The frame takes the editor's preferred size, but never less than 870 by 470.
    frame->resize(editor->sizeHint().expandedTo(QSize(870, 470)));
    frame->show();
}
