#pragma once
// Stand-ins for services that other parts of the program deliver and that
// the start-up already calls. Each is a stub, named as one, and goes as soon
// as the real service is there; nothing else may grow on them.
#include <QObject>
#include <QString>

class QWidget;

namespace pending {

// Stub of the project explorer the start-up opens in the main window: opens
// nothing yet.
void stubOpenProjectExplorer(QWidget* mainWindow);

} // namespace pending
