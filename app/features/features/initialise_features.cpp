/*
 * Installs the features' window makers and registers their classes in a fixed order: project
 * window, designation explorer, editor classes, project classes and balance windows.
 */
#include "features/initialise_features.h"

#include "balances/balance_window_makers.h"
#include "editor/pages/editor_classes.h"
#include "editor/styles/wexplfstop.h"
#include "projects/project_classes.h"
#include "projects/project_window_maker.h"

namespace tessarin::features {

void initialiseFeatures() {
    projects::installProjectWindowMaker();
    editor::installDesignationExplorerMaker();
    editor::registerEditorClasses();
    projects::registerProjectClasses();
    balances::installBalanceWindowMakers();
}

} // namespace tessarin::features
