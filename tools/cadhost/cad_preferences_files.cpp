/*
 * Routes each Files property through the call gate under the object name "Files" and then to the
 * matching setting in the session's profile store. A refused call returns an empty text or stores
 * nothing, and a store that will not save raises a CAD error naming the member.
 */
#include "cad_preferences_files.h"

#include "automation_errors.h"
#include "cad_session.h"
#include "ipc/automation_server.h"

namespace tessarin::cadhost {

CadPreferencesFiles::CadPreferencesFiles(CadSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

QString CadPreferencesFiles::read(const QString& member, ProfileStore::Setting setting) {
    if (!session_.gate().enterGet(QStringLiteral("Files"), member))
        return {};
    return session_.profiles().setting(setting);
}

void CadPreferencesFiles::write(const QString& member, ProfileStore::Setting setting, const QString& value) {
    if (!session_.gate().enterPut(QStringLiteral("Files"), member, value))
        return;
    if (!session_.profiles().setSetting(setting, value))
        ipc::AutomationServer::raise(
            cadError(QStringLiteral("Einstellung kann nicht gespeichert werden: ") + member));
}

} // namespace tessarin::cadhost
