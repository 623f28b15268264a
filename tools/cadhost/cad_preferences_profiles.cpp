/*
 * Serves the release 15 Profiles object and the activateProfile helper that the release 14
 * Preferences object also uses. Each member passes the call gate under "Profiles" before it
 * touches the session's profile store.
 */
#include "cad_preferences_profiles.h"

#include "automation_errors.h"
#include "cad_session.h"
#include "ipc/automation_server.h"

namespace tessarin::cadhost {

namespace {

const QString profilesObject = QStringLiteral("Profiles");

} // namespace

// The helper does not pass the gate itself: callers pass it first, so the activation is journaled
// once, under the caller's member.
void activateProfile(CadSession& session, const QString& profile) {
    if (!session.profiles().setActiveProfile(profile))
        ipc::AutomationServer::raise(cadError(QStringLiteral("Profil nicht vorhanden: ") + profile));
}

CadPreferencesProfiles::CadPreferencesProfiles(CadSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

void CadPreferencesProfiles::CopyProfile(const QString& from, const QString& to) {
    if (!session_.gate().enterCall(profilesObject, QStringLiteral("CopyProfile"), {from, to}))
        return;
    // The source is checked first, so a missing profile is reported as missing and not as a copy
    // that cannot be made; a failed copy names the target instead.
    if (!session_.profiles().exists(from)) {
        ipc::AutomationServer::raise(cadError(QStringLiteral("Profil nicht vorhanden: ") + from));
        return;
    }
    if (!session_.profiles().copyProfile(from, to))
        ipc::AutomationServer::raise(cadError(QStringLiteral("Profil kann nicht angelegt werden: ") + to));
}

QString CadPreferencesProfiles::activeProfile() {
    if (!session_.gate().enterGet(profilesObject, QStringLiteral("ActiveProfile")))
        return {};
    return session_.profiles().activeProfile();
}

void CadPreferencesProfiles::setActiveProfile(const QString& profile) {
    if (!session_.gate().enterPut(profilesObject, QStringLiteral("ActiveProfile"), profile))
        return;
    activateProfile(session_, profile);
}

} // namespace tessarin::cadhost
