/*
 * Serves the Preferences automation object for both releases. Each member first passes the
 * session's call gate, which journals and judges the call, then checks the release, and only then
 * reads or writes the session's profile store. Release 15 members hand out the Files and Profiles
 * children, which the constructor creates once as children of this object. Release 14 members
 * reach the same profile settings directly. Any refusal raises an automation error and returns an
 * empty value or nothing.
 */
#include "cad_preferences.h"

#include "automation_errors.h"
#include "cad_preferences_files.h"
#include "cad_preferences_profiles.h"
#include "cad_session.h"
#include "ipc/automation_server.h"

namespace tessarin::cadhost {

namespace {

const QString preferencesObject = QStringLiteral("Preferences");

} // namespace

CadPreferences::CadPreferences(CadSession& session, QObject* parent)
    : QObject(parent), session_(session), files_(new CadPreferencesFiles(session, this)),
      profiles_(new CadPreferencesProfiles(session, this)) {}

bool CadPreferences::isMemberOf(Release release, const QString& member) {
    if (session_.release() == release)
        return true;
    ipc::AutomationServer::raise(unknownMember(member));
    return false;
}

QObject* CadPreferences::Files() {
    if (!session_.gate().enterGet(preferencesObject, QStringLiteral("Files")))
        return nullptr;
    return isMemberOf(Release::R15, QStringLiteral("Files")) ? files_ : nullptr;
}

QObject* CadPreferences::Profiles() {
    if (!session_.gate().enterGet(preferencesObject, QStringLiteral("Profiles")))
        return nullptr;
    return isMemberOf(Release::R15, QStringLiteral("Profiles")) ? profiles_ : nullptr;
}

QString CadPreferences::supportPath() {
    // The gate is asked before the release check, so a member of the other release is still
    // journaled and judged, and only then reported unknown.
    if (!session_.gate().enterGet(preferencesObject, QStringLiteral("SupportPath")) ||
        !isMemberOf(Release::R14, QStringLiteral("SupportPath")))
        return {};
    return session_.profiles().setting(ProfileStore::Setting::SupportPath);
}

void CadPreferences::setSupportPath(const QString& path) {
    if (!session_.gate().enterPut(preferencesObject, QStringLiteral("SupportPath"), path) ||
        !isMemberOf(Release::R14, QStringLiteral("SupportPath")))
        return;
    if (!session_.profiles().setSetting(ProfileStore::Setting::SupportPath, path))
        ipc::AutomationServer::raise(cadError(QStringLiteral("Supportpfad kann nicht gespeichert werden")));
}

QString CadPreferences::activeProfile() {
    if (!session_.gate().enterGet(preferencesObject, QStringLiteral("ActiveProfile")) ||
        !isMemberOf(Release::R14, QStringLiteral("ActiveProfile")))
        return {};
    return session_.profiles().activeProfile();
}

void CadPreferences::setActiveProfile(const QString& profile) {
    if (!session_.gate().enterPut(preferencesObject, QStringLiteral("ActiveProfile"), profile) ||
        !isMemberOf(Release::R14, QStringLiteral("ActiveProfile")))
        return;
    // Release 14 has no CopyProfile: a name it does not hold becomes a new
    // profile, a copy of the active one, as its options dialog makes one.
    ProfileStore& profiles = session_.profiles();
    // Example: with active profile "A" and the name "B" not held, B is made as a copy of A and
    // then activated; when B exists, no copy is made. If the copy fails, the error is raised and
    // the active profile stays as it was.
    if (!profiles.exists(profile) && !profiles.copyProfile(profiles.activeProfile(), profile)) {
        ipc::AutomationServer::raise(
            cadError(QStringLiteral("Profil kann nicht angelegt werden: ") + profile));
        return;
    }
    // The helper raises its own error when the profile cannot be made active, so nothing more is
    // checked here.
    activateProfile(session_, profile);
}

} // namespace tessarin::cadhost
