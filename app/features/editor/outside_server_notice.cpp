/*
 * Looks up the running server by its program id through the registry's classes root and creates
 * one when none runs. It then calls one of the server's two methods, chosen by kind. Any other
 * kind attaches or starts the server but invokes nothing.
 */
#include "editor/outside_server_notice.h"

#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"

namespace tessarin::editor {

void CHKVKFSSERV(const QString& kind) {
    const QString progId = QStringLiteral("VKFSServ.Application");
    const ipc::RegistryClassesRoot classesRoot;
    ipc::AutomationClient client(classesRoot);
    ipc::AutomationObject server = client.GetActiveObject(progId);
    if (server.isNull()) {
        server = client.CreateObject(progId);
    }
    if (server.isNull()) {
        return;
    }
    if (kind == RefreshList) {
        server.invoke(QStringLiteral("REFRESHOBJLIST"));
    } else if (kind == RecordChange) {
        server.invoke(QStringLiteral("NOTIFY"), {10});
    }
}

} // namespace tessarin::editor
