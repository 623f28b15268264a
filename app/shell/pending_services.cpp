/*
 * Holds the project-explorer stub, which ignores its window and opens nothing.
 */
#include "shell/pending_services.h"

#include <QWidget>

namespace pending {

void stubOpenProjectExplorer(QWidget* mainWindow) {
    Q_UNUSED(mainWindow);
}

} // namespace pending
