/*
 * Reaches the outside server through automation and asks it to open a table; a failure is logged
 * to the profiles debug category and only shows as the false result.
 */
#include "profiles/outside_catalogue_server.h"

#include "base/app_log.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"

namespace tessarin::profiles {

bool openOutsideServer(const QString& table) {
    const ipc::RegistryClassesRoot classesRoot;
    ipc::AutomationClient client(classesRoot);
    // Attaches to a running server and starts one otherwise.
    const ipc::AutomationObject server = client.CreateObject(OutsideServerProgId);
    if (server.isNull()) {
        qCDebug(base::profilesLog) << OutsideServerProgId
                                   << "not available:" << client.lastError().description();
        return false;
    }
    // The call passes one argument, the table, and its result alone decides the return value.
    const ipc::AutomationResult result = server.invoke(QStringLiteral("OPENSERVER"), {table});
    if (!result.ok()) {
        qCDebug(base::profilesLog) << "OPENSERVER failed:" << result.error.description();
    }
    return result.ok();
}

} // namespace tessarin::profiles
