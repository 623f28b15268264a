#pragma once
// AutoCAD's PreferencesProfiles object (release 15): the active profile and
// copying a profile.
#include <QObject>

namespace tessarin::cadhost {

class CadSession;

class CadPreferencesProfiles : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ActiveProfile READ activeProfile WRITE setActiveProfile)
public:
    explicit CadPreferencesProfiles(CadSession& session, QObject* parent = nullptr);

    Q_INVOKABLE void CopyProfile(const QString& from, const QString& to);

    QString activeProfile();
    void setActiveProfile(const QString& profile);

private:
    CadSession& session_;
};

// Shared by both releases: makes the profile active or raises AutoCAD's error.
void activateProfile(CadSession& session, const QString& profile);

} // namespace tessarin::cadhost
