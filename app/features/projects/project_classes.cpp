/*
 * Makes the project manager's four window classes creatable by name through the class factory, and
 * installs the maker that gives a project window its automation object.
 */
#include "projects/project_classes.h"

#include "base/project_window_seam.h"
#include "gui/class_factory.h"
#include "projects/project_automation.h"
#include "projects/projekt_explorer.h"
#include "projects/wdlg_projekt_laden.h"
#include "projects/wdlg_projekt_loeschen.h"
#include "projects/wdta_projekt_neu.h"

namespace tessarin::projects {

void registerProjectClasses() {
    gui::ClassFactory::registerClass(PROJEKTEXPLORER::staticMetaObject);
    gui::ClassFactory::registerClass(WDLGPROJEKTLADEN::staticMetaObject);
    gui::ClassFactory::registerClass(WDLGPROJEKTLOESCHEN::staticMetaObject);
    gui::ClassFactory::registerClass(WDTAPROJEKTNEU::staticMetaObject);
    // Each window passed to the maker gets a new ProjectAutomation built with that window, which
    // becomes its parent, so the window owns it.
    base::setProjectDocumentMaker([](QWidget* window) { return new ProjectAutomation(window); });
}

} // namespace tessarin::projects
