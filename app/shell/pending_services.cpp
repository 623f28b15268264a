#include "shell/pending_services.h"

#include "gui/message_service.h"
#include "ipc/dde_server.h"

#include <QWidget>

namespace pending {

void stubCheckCatalogueUpdate() {}
void stubCheckReorganisation() {}

void stubShowLawText(const QString& name) {
    const bool plain = !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
                       !name.contains(QLatin1Char('\\')) && name != QLatin1String(".") &&
                       name != QLatin1String("..");
    tessarin::gui::MessageService::instance().information(
        QStringLiteral("Gesetzestexte"),
        plain ? QStringLiteral("Der Gesetzestext %1 ist nicht installiert.").arg(name)
              : QStringLiteral("Ungültiger Name eines Gesetzestextes: %1").arg(name));
}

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
