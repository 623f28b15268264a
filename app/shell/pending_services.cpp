#include "shell/pending_services.h"

#include "gui/message_service.h"
#include "ipc/dde_server.h"

#include <QWidget>

namespace pending {

QObject* stubCreateVkrxDdeServer(QObject* owner) {
    auto* server = new tessarin::ipc::DdeServer(QStringLiteral("VKRX"), owner);
    for (const char* topic : {"SYSTEM", "FESTSETZUNG", "GESETZE", "KARDUNE_INI", "MESSAGES", "SACHDATEN",
                              "ZUORDNUNG", "LAYERGRUPPEN"})
        server->addTopic(QString::fromLatin1(topic));
    return server;
}

void stubOpenProjectExplorer(QWidget* mainWindow) {
    Q_UNUSED(mainWindow);
}

} // namespace pending
