#include "projects/wdlg_projekt_loeschen.h"

#include "base/main_window.h"
#include "projects/project_deletion.h"

WDLGPROJEKTLOESCHEN::WDLGPROJEKTLOESCHEN(QWidget* owner) : WDLGPROJEKTLADEN(owner) {
    setWindowTitle(QStringLiteral("Projekt löschen"));
}

void WDLGPROJEKTLOESCHEN::PB_OK() {
    tessarin::base::MainWindow* owner = mainWindow();
    if (!selectedProject().isEmpty() &&
        tessarin::projects::ProjectDeletion(owner, this).deleteProject(selectedProject()) &&
        owner != nullptr) {
        owner->setPROJEKTCHANGED(true);
    }
    EndDialog(QDialog::Accepted);
}
