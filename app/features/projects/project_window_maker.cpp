/*
 * Registers makeWindow as the project window maker. For each request it builds a WDTAPM for the
 * main window, lets INIT act on the search name, tab and file, and places the window in the main
 * window's window area.
 */
#include "projects/project_window_maker.h"

#include "gui/window_placement.h"

#include "base/main_window.h"
#include "base/project_window_seam.h"
#include "projects/wdtapm.h"

namespace tessarin::projects {

namespace {

// Room for all seven tabs and the information page's rows.
constexpr QSize kWindowSize(820, 480);

QWidget* makeWindow(QWidget* owner, const base::ProjectWindowRequest& request) {
    auto* shell = tessarin::base::MainWindow::of(owner);
    auto window = std::make_unique<WDTAPM>(shell);
    // When INIT fails, the unique_ptr deletes the new window and nullptr is returned.
    if (!window->INIT(request.searchName, request.tab, request.file)) {
        return nullptr;
    }
    // Without a main window, the window is returned without being placed.
    if (shell != nullptr) {
        gui::showInArea(shell->MdiArea(), window.get(), kWindowSize);
    }
    return window.release();
}

} // namespace

void installProjectWindowMaker() {
    base::setProjectWindowMaker(makeWindow);
}

} // namespace tessarin::projects
