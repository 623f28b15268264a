#pragma once
// A self-contained client of a release-14 CAD program with Map: attaches,
// makes a wanted user profile the active one, runs the start-up commands of
// the CAD-side application, and offers what the release's automation lacks
// (Map version, loaded menu groups and modules, commands over DDE). OLEERROR
// is in force during INIT and MAPVERSION; the other members leave errors to
// the handler their caller has in force.
#include "cadlink/iacad_application.h"
#include "services/tessarin_app_services_export.h"

namespace tessarin::cadlink {

class TESSARIN_APP_SERVICES_EXPORT MAPAPPLICATION : public IACADAPPLICATION {
public:
    MAPAPPLICATION& INIT(const QString& progId = QStringLiteral("autocad.application"),
                         const QString& wantedProfile = QString(),
                         const QString& applicationName = QString());
    QVariant QUIT();
    QString MAPVERSION() const;
    MAPAPPLICATION& SHOW();
    MAPAPPLICATION& EXECUTE(const QString& command);
    bool ISMENU(const QString& menuGroup) const;
    QString PROFIL() const { return wantedProfile_; }
    void PROFIL(const QString& profile) { wantedProfile_ = profile; }
    bool ISARX(const QString& name) const;
    MAPAPPLICATION& LOADARX(const QString& name);

    // Whether INIT reached a CAD program.
    bool isAttached() const { return !automationObject().isNull(); }

private:
    enum class ProfileStep { Matched, OtherProfile, Failed };
    ProfileStep makeProfileActive();
    bool profileMatches() const;
    void sendStartupCommands(const QString& applicationName);

    QString activeProfile_;
    QString wantedProfile_;
    tessarin::ipc::AutomationObject running_;
};

} // namespace tessarin::cadlink
