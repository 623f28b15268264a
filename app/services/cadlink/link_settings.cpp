/*
 * Reads the CAD link's settings from three places: the INI object published as the global OINI,
 * the program's own settings, and the CAD program's profile keys in the registry under the current
 * user. Every profile function builds its key through profilesKey, which looks up the current
 * product under the local machine on each call, so the next call sees a change there.
 */
#include "cadlink/link_settings.h"

#include "fennick/named_globals.h"
#include "settings/extras_values.h"
#include "settings/program_settings.h"
#include "utility/ini_filespec.h"
#include "utility/win_ini_filespec.h"
#include "win/registry_store.h"

namespace tessarin::cadlink {
namespace {

// Read under the local machine for CurVer, and taken as the root of the profile keys under the
// current user.
const QString cadReleaseKey = QStringLiteral("Software\\Autodesk\\AutoCAD\\R15.0");

// The Profiles key below the current user's product key; these keys are the
// release-15 ones whatever CAD program is installed.
QString profilesKey() {
    QString productKey;
    win::RegistryValue value;
    if (win::RegistryStore().queryValue(win::RootLocalMachine, cadReleaseKey, QStringLiteral("CurVer"),
                                        value) == 0 &&
        value.type == win::RegistryType::String)
        productKey = value.text;
    // With a CurVer of "X" this gives cadReleaseKey followed by "\X\Profiles". A missing or
    // non-text CurVer leaves the middle part empty.
    return cadReleaseKey + QLatin1Char('\\') + productKey + QStringLiteral("\\Profiles");
}

} // namespace

QString iniValue(const utility::IniSetting<QString>& setting) {
    const QVariant ini = fennick::GetGlobal(QStringLiteral("OINI"));
    if (ini.metaType() == QMetaType::fromType<utility::IniFileSpec>())
        return setting.value(ini.value<utility::IniFileSpec>());
    if (ini.metaType() == QMetaType::fromType<utility::IniFileSpec*>()) {
        const utility::IniFileSpec* spec = ini.value<utility::IniFileSpec*>();
        // A null pointer in OINI counts as no INI object and yields the default.
        return spec ? setting.value(*spec) : setting.defaultValue();
    }
    if (ini.metaType() == QMetaType::fromType<utility::WinIniFileSpec>())
        return setting.value(ini.value<utility::WinIniFileSpec>());
    return setting.defaultValue();
}

QString cadProgId() {
    const QString version = iniValue(settings::kCadVersion);
    const QString base = QStringLiteral("AutoCAD.Application");
    // An empty ACADVERSION leaves the bare ProgID. A version of "15" gives the ProgID followed by
    // ".15".
    return version.isEmpty() ? base : base + QLatin1Char('.') + version;
}

bool cadProgramSwitchedOff() {
    // An empty value does not start with '0', so it counts as switched on.
    return iniValue(settings::kLoadMap).startsWith(QLatin1Char('0'));
}

QString wantedProfileName() {
    QString name = settings::kProfil.value();
    if (name.isEmpty())
        name = iniValue(settings::kIniProfil);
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
    return cadProfiles().contains(name, Qt::CaseInsensitive);
}

void markStartProfile(const QString& name) {
    // An empty value name addresses the key's default value.
    win::RegistryStore().setValue(win::RootCurrentUser, profilesKey(), QString(),
                                  win::RegistryValue::string(name));
}

QString registrySupportPath() {
    win::RegistryStore store;
    win::RegistryValue profile;
    // The start profile's name is the Profiles key's default value. A failed read or an empty name
    // returns "" before the second lookup is tried.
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
