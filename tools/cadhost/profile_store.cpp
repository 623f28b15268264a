#include "profile_store.h"

#include "support_folder.h"
#include "win/win_status.h"

#include <QDir>

namespace tessarin::cadhost {

using namespace win;

const QString ProfileStore::productKey = QStringLiteral("ACAD-0001:407");
const QString ProfileStore::firstProfile = QStringLiteral("<<Unbenanntes Profil>>");

namespace {

const QString autocadKey = QStringLiteral("Software\\Autodesk\\AutoCAD\\");

// Maps a setting to its value name in a profile's General key; a value outside the enum gives an
// empty name.
QString valueName(ProfileStore::Setting setting) {
    switch (setting) {
    case ProfileStore::Setting::SupportPath:
        return QStringLiteral("ACAD");
    case ProfileStore::Setting::PrinterStyleSheetPath:
        return QStringLiteral("PrinterStyleSheetDir");
    case ProfileStore::Setting::TemplateDwgPath:
        return QStringLiteral("TemplatePath");
    }
    return {};
}

} // namespace

ProfileStore::ProfileStore(RegistryStore store, Release release)
    : store_(std::move(store)), release_(release) {}

QString ProfileStore::productKeyPath() const {
    // autocadKey already ends in a backslash, so for R15 this is autocadKey, then "R15.0", a
    // backslash and productKey.
    return autocadKey + releaseKey(release_) + QLatin1Char('\\') + productKey;
}

QString ProfileStore::profilesPath() const {
    return productKeyPath() + QStringLiteral("\\Profiles");
}

QString ProfileStore::generalPath(const QString& profile) const {
    return profilesPath() + QLatin1Char('\\') + profile + QStringLiteral("\\General");
}

void ProfileStore::ensureInstalled() {
    const QString machineKey = autocadKey + releaseKey(release_);
    RegistryValue curVer;
    // CurVer is written only when it cannot be read, so a value already there is left as it is.
    if (store_.queryValue(RootLocalMachine, machineKey, QStringLiteral("CurVer"), curVer) != StatusSuccess)
        store_.setValue(RootLocalMachine, machineKey, QStringLiteral("CurVer"),
                        RegistryValue::string(productKey));
    const SupportFolder support(release_);
    // The support files are checked on every call, not only on a first install, and whether they
    // could be written is not checked here.
    support.ensureFiles();
    // The first profile is made only when no profile subkey exists; its support path points at the
    // support folder, and the Profiles default value then makes it the active profile.
    if (profiles().isEmpty()) {
        store_.setValue(RootCurrentUser, generalPath(firstProfile), valueName(Setting::SupportPath),
                        RegistryValue::string(QDir::toNativeSeparators(support.path())));
        store_.setValue(RootCurrentUser, profilesPath(), QString(), RegistryValue::string(firstProfile));
    }
}

QStringList ProfileStore::profiles() const {
    QStringList names;
    // The status of subKeyNames is not checked; the answer is whatever it put in the list, which
    // starts empty.
    store_.subKeyNames(RootCurrentUser, profilesPath(), names);
    return names;
}

std::optional<QString> ProfileStore::spelledProfile(const QString& profile) const {
    // The first name equal without regard to case wins, so "standard" finds a profile stored as
    // "Standard".
    for (const QString& name : profiles())
        if (name.compare(profile, Qt::CaseInsensitive) == 0)
            return name;
    return std::nullopt;
}

bool ProfileStore::exists(const QString& profile) const {
    return spelledProfile(profile).has_value();
}

QString ProfileStore::activeProfile() const {
    RegistryValue value;
    if (store_.queryValue(RootCurrentUser, profilesPath(), QString(), value) != StatusSuccess)
        return {};
    return value.text;
}

bool ProfileStore::setActiveProfile(const QString& profile) {
    const std::optional<QString> spelled = spelledProfile(profile);
    if (!spelled)
        return false;
    return store_.setValue(RootCurrentUser, profilesPath(), QString(), RegistryValue::string(*spelled)) ==
           StatusSuccess;
}

bool ProfileStore::copyProfile(const QString& from, const QString& to) {
    const std::optional<QString> source = spelledProfile(from);
    const QString target = to.trimmed();
    // The target is trimmed, must not be empty and must hold no backslash, which would make it a
    // path of nested keys; exists ignores case, so "Standard" cannot be copied to "STANDARD".
    if (!source || target.isEmpty() || target.contains(QLatin1Char('\\')) || exists(target))
        return false;
    const QString sourcePath = profilesPath() + QLatin1Char('\\') + *source;
    QList<RegistryKeyData> keys;
    if (store_.readTree(RootCurrentUser, sourcePath, keys) != StatusSuccess)
        return false;
    const QString targetPath = profilesPath() + QLatin1Char('\\') + target;
    // Each key keeps its tail after sourcePath under targetPath: copying A to B turns
    // Profiles\A\General into Profiles\B\General.
    for (RegistryKeyData& key : keys)
        key.path = targetPath + key.path.mid(sourcePath.size());
    return store_.writeTree(keys) == StatusSuccess;
}

QString ProfileStore::setting(Setting setting) const {
    RegistryValue value;
    if (store_.queryValue(RootCurrentUser, generalPath(activeProfile()), valueName(setting), value) !=
        StatusSuccess)
        return {};
    return value.text;
}

bool ProfileStore::setSetting(Setting setting, const QString& value) {
    const QString profile = activeProfile();
    // With no active profile there is no General key to write into, so the setting is refused.
    if (profile.isEmpty())
        return false;
    return store_.setValue(RootCurrentUser, generalPath(profile), valueName(setting),
                           RegistryValue::string(value)) == StatusSuccess;
}

} // namespace tessarin::cadhost
