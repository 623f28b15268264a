#include "projects/wdlg_projekt_loeschen.h"

#include "base/main_window.h"
#include "projects/project_deletion.h"

namespace tessarin::projects {

WDLGPROJEKTLOESCHEN::WDLGPROJEKTLOESCHEN(QWidget* owner) : WDLGPROJEKTLADEN(owner) {
    setWindowTitle(QStringLiteral("Projekt löschen"));
}

void WDLGPROJEKTLOESCHEN::PB_OK() {
    tessarin::base::MainWindow* owner = mainWindow();
    if (!selectedProject().isEmpty() && ProjectDeletion(owner, this).deleteProject(selectedProject()) &&
        owner != nullptr) {
        owner->setPROJEKTCHANGED(true);
    }
    EndDialog(QDialog::Accepted);
}

} // namespace tessarin::projects
