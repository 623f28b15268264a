/*
 * Hands the project picked in the load dialog it derives from to ProjectDeletion, marks the main
 * window's project changed only when that succeeds, and closes the dialog as accepted in every
 * case.
 */
#include "projects/wdlg_projekt_loeschen.h"

#include "projects/project_deletion.h"
#include "shell/my_shell_window.h"

WDLGPROJEKTLOESCHEN::WDLGPROJEKTLOESCHEN(QWidget* owner) : WDLGPROJEKTLADEN(owner) {
    setWindowTitle(QStringLiteral("Projekt löschen"));
}

void WDLGPROJEKTLOESCHEN::PB_OK() {
    MYSHELLWINDOW* owner = mainWindow();
    if (!selectedProject().isEmpty() &&
        tessarin::projects::ProjectDeletion(owner, this).deleteProject(selectedProject()) &&
        owner != nullptr) {
        owner->setPROJEKTCHANGED(true);
    }
    EndDialog(QDialog::Accepted);
}
