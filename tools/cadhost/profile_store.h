#pragma once
// AutoCAD's user profiles as the stand-in keeps them in the emulated
// registry, where the system's start reads them:
//   HKEY_LOCAL_MACHINE\Software\Autodesk\AutoCAD\<R15.0|R14.0>  "CurVer" = product key
//   HKEY_CURRENT_USER\Software\Autodesk\AutoCAD\<release>\<product key>\Profiles
//     default value: the active profile; one subkey per profile, and in each
//     "General": "ACAD" (support path), "PrinterStyleSheetDir", "TemplatePath".
// Every read goes to the registry, so a value written there by another
// program counts at once.
#include "release.h"
#include "win/registry_store.h"

#include <QStringList>

namespace tessarin::cadhost {

class ProfileStore {
public:
    enum class Setting { SupportPath, PrinterStyleSheetPath, TemplateDwgPath };

    ProfileStore(win::RegistryStore store, Release release);

    // Creates the product key and a first profile when the registry has none,
    // with the stand-in's support folder (its files written where missing)
    // on the first profile's support path.
    void ensureInstalled();

    QString productKeyPath() const; // below HKEY_CURRENT_USER
    QStringList profiles() const;
    bool exists(const QString& profile) const;
    QString activeProfile() const;
    // False when no such profile exists.
    bool setActiveProfile(const QString& profile);
    // False when the source is missing, the target exists already or is no valid name.
    bool copyProfile(const QString& from, const QString& to);

    QString setting(Setting setting) const;
    bool setSetting(Setting setting, const QString& value);

    static const QString productKey;
    static const QString firstProfile;

private:
    QString profilesPath() const;
    QString generalPath(const QString& profile) const;
    std::optional<QString> spelledProfile(const QString& profile) const;

    mutable win::RegistryStore store_;
    Release release_;
};

} // namespace tessarin::cadhost
