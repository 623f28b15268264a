#pragma once
// Stand-ins for services that other parts of the program deliver and that
// the start-up already calls. Each is a stub, named as one, and goes as soon
// as the real service is there; nothing else may grow on them.
#include <QObject>
#include <QString>

class QWidget;

namespace pending {

// Stubs of the start-up checks of the catalogue update and the
// reorganisation: they check nothing yet.
void stubCheckCatalogueUpdate();
void stubCheckReorganisation();
// Stub of the law texts: refuses a name that is not a plain file name and
// otherwise tells that the law texts are not installed.
void stubShowLawText(const QString& name);
// Stub of the application DDE server "VKRX": registers the service and its
// topics, answers nothing yet.
QObject* stubCreateVkrxDdeServer(QObject* owner);
// Stub of the project explorer the start-up opens in the main window: opens
// nothing yet.
void stubOpenProjectExplorer(QWidget* mainWindow);

} // namespace pending
