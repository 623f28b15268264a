/*
 * Installs the shell's maker of project windows. It builds a WDTAPM and opens the requested
 * project, page and file in it. Under a shell window, it places the window in the MDI area.
 */
#include "projects/project_window_maker.h"

#include "projects/wdtapm.h"
#include "shell/my_shell_window.h"
#include "shell/project_window_seam.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace tessarin::projects {

namespace {

// Room for all seven tabs and the information page's rows.
constexpr QSize kWindowSize(820, 480);

QWidget* makeWindow(QWidget* owner, const shell::ProjectWindowRequest& request) {
    auto* shell = qobject_cast<MYSHELLWINDOW*>(owner);
    auto window = std::make_unique<WDTAPM>(shell);
    // On failure the unique_ptr deletes the window, and the caller gets nullptr.
    if (!window->INIT(request.searchName, request.tab, request.file)) {
        return nullptr;
    }
    if (shell != nullptr) {
        QMdiSubWindow* frame = shell->MdiArea()->addSubWindow(window.get());
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowIcon(window->windowIcon());
        frame->resize(kWindowSize);
        frame->show();
    }
    // Under a shell, the frame holds the window and deletes it on close. Otherwise the caller
    // takes it unshown.
    return window.release();
}

} // namespace

void installProjectWindowMaker() {
    shell::setProjectWindowMaker(makeWindow);
}

} // namespace tessarin::projects
