/*
 * Reads the CAD link's settings from the ini spec stored as global "OINI" and from the registry's
 * profile keys. profilesKey is rebuilt from the CurVer value on each call, so each registry reader
 * here sees the current product key.
 */
#include "cadlink/link_settings.h"

#include "fennick/named_globals.h"
#include "fennick/registry_functions.h"
#include "utility/ini_filespec.h"
#include "utility/win_ini_filespec.h"
#include "win/registry_store.h"

namespace tessarin::cadlink {
namespace {

const QString cadReleaseKey = QStringLiteral("Software\\Autodesk\\AutoCAD\\R15.0");

// The Profiles key below the current user's product key; these keys are the
// release-15 ones whatever CAD program is installed.
QString profilesKey() {
    QString productKey;
    win::RegistryValue value;
    // When CurVer cannot be read or is not a string, productKey stays empty and the path gets an
    // empty part between the release key and "\Profiles".
    if (win::RegistryStore().queryValue(win::RootLocalMachine, cadReleaseKey, QStringLiteral("CurVer"),
                                        value) == 0 &&
        value.type == win::RegistryType::String)
        productKey = value.text;
    return cadReleaseKey + QLatin1Char('\\') + productKey + QStringLiteral("\\Profiles");
}

} // namespace

QString iniValue(const QString& section, const QString& key) {
    const QVariant ini = GetGlobal(QStringLiteral("OINI"));
    // The global may hold a spec by value, a pointer to one (null gives empty) or a
    // WinIniFileSpec; an unset or other global gives an empty string.
    if (ini.metaType() == QMetaType::fromType<IniFileSpec>())
        return ini.value<IniFileSpec>().GetString(section, key);
    if (ini.metaType() == QMetaType::fromType<IniFileSpec*>()) {
        const IniFileSpec* spec = ini.value<IniFileSpec*>();
        return spec ? spec->GetString(section, key) : QString();
    }
    if (ini.metaType() == QMetaType::fromType<WinIniFileSpec>())
        return ini.value<WinIniFileSpec>().GetString(section, key);
    return {};
}

QString cadProgId() {
    const QString version = iniValue(QStringLiteral("System"), QStringLiteral("ACADVERSION"));
    const QString base = QStringLiteral("AutoCAD.Application");
    // An empty ACADVERSION gives the bare id; version "16" appends ".16".
    return version.isEmpty() ? base : base + QLatin1Char('.') + version;
}

bool cadProgramSwitchedOff() {
    // Only a LoadMap starting with '0' switches the program off; a missing or empty entry leaves
    // it on.
    return iniValue(QStringLiteral("System"), QStringLiteral("LoadMap")).startsWith(QLatin1Char('0'));
}

QString wantedProfileName() {
    QString name = RegistryReadString(CU, QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras"),
                                      QStringLiteral("ACAD-Profil"));
    // Each empty stage falls through: first the per-user registry value, then the ini section
    // ACAD, then the fixed default name.
    if (name.isEmpty())
        name = iniValue(QStringLiteral("ACAD"), QStringLiteral("Profil"));
    if (name.isEmpty())
        name = QStringLiteral("Kardune Tessarin");
    return name;
}

QStringList cadProfiles() {
    QStringList names;
    win::RegistryStore().subKeyNames(win::RootCurrentUser, profilesKey(), names);
    return names;
}

bool isCadProfile(const QString& name) {
    // Case-insensitive, and the profile list is read from the registry anew on each call.
    return cadProfiles().contains(name, Qt::CaseInsensitive);
}

void markStartProfile(const QString& name) {
    // Writes the unnamed value of the Profiles key, the value registrySupportPath reads back to
    // find the current profile.
    win::RegistryStore().setValue(win::RootCurrentUser, profilesKey(), QString(),
                                  win::RegistryValue::string(name));
}

QString registrySupportPath() {
    win::RegistryStore store;
    win::RegistryValue profile;
    // The unnamed value of Profiles names the profile; its General subkey then gives the value
    // ACAD. A failed read or an empty profile name gives "".
    if (store.queryValue(win::RootCurrentUser, profilesKey(), QString(), profile) != 0 ||
        profile.text.isEmpty())
        return {};
    win::RegistryValue path;
    if (store.queryValue(win::RootCurrentUser,
                         profilesKey() + QLatin1Char('\\') + profile.text + QStringLiteral("\\General"),
                         QStringLiteral("ACAD"), path) != 0)
        return {};
    return path.text;
}

} // namespace tessarin::cadlink
