/*
 * Reuses the load dialog's list; OK passes a chosen project to ProjectDeletion with the main
 * window, then always ends the dialog.
 */
#include "projects/wdlg_projekt_loeschen.h"

#include "projects/project_deletion.h"

namespace tessarin::projects {

WDLGPROJEKTLOESCHEN::WDLGPROJEKTLOESCHEN(QWidget* owner) : WDLGPROJEKTLADEN(owner) {
    setWindowTitle(QStringLiteral("Projekt löschen"));
}

void WDLGPROJEKTLOESCHEN::PB_OK() {
    if (!selectedProject().isEmpty()) {
        ProjectDeletion(mainWindow(), this).deleteProject(selectedProject());
    }
    EndDialog(QDialog::Accepted);
}

} // namespace tessarin::projects
