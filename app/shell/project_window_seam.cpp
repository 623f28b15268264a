/*
 * Keeps one process-wide project-window maker in a function-local static. makeProjectWindow calls
 * the maker when one is set; otherwise it shows a warning and returns nullptr.
 */
#include "shell/project_window_seam.h"

#include "gui/message_service.h"

namespace tessarin::shell {

namespace {

ProjectWindowMaker& installedMaker() {
    // The static is built on first use, so the maker can be installed at any time.
    static ProjectWindowMaker maker;
    return maker;
}

} // namespace

void setProjectWindowMaker(ProjectWindowMaker maker) {
    installedMaker() = std::move(maker);
}

QWidget* makeProjectWindow(QWidget* owner, const ProjectWindowRequest& request) {
    const ProjectWindowMaker& maker = installedMaker();
    // An empty maker leads to the warning path.
    if (maker) {
        return maker(owner, request);
    }
    gui::MessageService::instance().warning(QStringLiteral("Projekt laden"),
                                            QStringLiteral("Das Projektfenster ist nicht verfügbar."),
                                            QMessageBox::Ok, QMessageBox::NoButton, owner);
    return nullptr;
}

} // namespace tessarin::shell
