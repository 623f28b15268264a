#pragma once
// AutoCAD's Preferences object. Release 15 reaches the settings through
// Files (SupportPath, PrinterStyleSheetPath, TemplateDwgPath) and Profiles
// (ActiveProfile, CopyProfile); release 14 has SupportPath and
// ActiveProfile on Preferences itself, where a profile it does not hold is
// made from the active one when it is named. A member of the other release is
// unknown to the client, as it would be to AutoCAD's own type library.
#include "release.h"

#include <QObject>

namespace tessarin::cadhost {

class CadSession;
class CadPreferencesFiles;
class CadPreferencesProfiles;

class CadPreferences : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SupportPath READ supportPath WRITE setSupportPath)
    Q_PROPERTY(QString ActiveProfile READ activeProfile WRITE setActiveProfile)
public:
    explicit CadPreferences(CadSession& session, QObject* parent = nullptr);

    Q_INVOKABLE QObject* Files();
    Q_INVOKABLE QObject* Profiles();

    QString supportPath();
    void setSupportPath(const QString& path);
    QString activeProfile();
    void setActiveProfile(const QString& profile);

private:
    // False, and the client told of an unknown member, on the other release.
    bool isMemberOf(Release release, const QString& member);

    CadSession& session_;
    CadPreferencesFiles* files_;
    CadPreferencesProfiles* profiles_;
};

} // namespace tessarin::cadhost
