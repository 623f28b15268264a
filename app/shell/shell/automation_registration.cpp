/*
 * Builds the HKEY_CLASSES_ROOT keys of the automation server from the executable path and class id
 * given at construction, and writes or removes them through a RegistryStore. entries() and
 * keysToRemove() name the same thirteen keys: the first lists parents before children, each with
 * its default value, and the second lists children before parents. write() and remove() only walk
 * these lists.
 */
#include "shell/automation_registration.h"

#include "win/registry_types.h"
#include "win/win_status.h"

using tessarin::win::RegistryRoot;
using tessarin::win::RegistryStore;
using tessarin::win::RegistryValue;

namespace tessarin::shell {

namespace {

const QString serverName = QStringLiteral("Tessarin2000-ActiveXServer");
const QString progId = QStringLiteral("Tessarin2000.Application");
const QString versionedProgId = QStringLiteral("Tessarin2000.Application.15");

} // namespace

AutomationRegistration::AutomationRegistration(QString executablePath, QString clsid)
    : executablePath_(std::move(executablePath)), clsid_(std::move(clsid)) {}

QString AutomationRegistration::executableName() const {
    // Only '/' counts as a separator: "/opt/t/tessarin" gives "TESSARIN", and a path without '/'
    // gives an empty name, so the APPID key is then "APPID\" alone.
    const qsizetype slash = executablePath_.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : executablePath_.mid(slash + 1).toUpper();
}

QList<ClassesRootEntry> AutomationRegistration::entries() const {
    const QString classKey = QStringLiteral("CLSID\\") + clsid_;
    // The same command text is the default value of both LocalServer and LocalServer32.
    const QString command = executablePath_ + QStringLiteral(" /Automation");
    const QString appIdOfExecutable = QStringLiteral("APPID\\") + executableName();
    return {
        {versionedProgId, serverName},
        {versionedProgId + QStringLiteral("\\CLSID"), clsid_},
        {progId, serverName},
        {progId + QStringLiteral("\\CLSID"), clsid_},
        {progId + QStringLiteral("\\CurVer"), versionedProgId},
        {classKey, serverName},
        {classKey + QStringLiteral("\\LocalServer"), command},
        {classKey + QStringLiteral("\\LocalServer32"), command},
        {classKey + QStringLiteral("\\ProgID"), versionedProgId},
        {classKey + QStringLiteral("\\VersionIndependentProgID"), progId},
        {QStringLiteral("APPID\\") + clsid_, serverName},
        {appIdOfExecutable, std::nullopt},
        {appIdOfExecutable + QStringLiteral("\\APPID"), clsid_},
    };
}

QStringList AutomationRegistration::keysToRemove() const {
    const QString classKey = QStringLiteral("CLSID\\") + clsid_;
    const QString appIdOfExecutable = QStringLiteral("APPID\\") + executableName();
    return {
        versionedProgId + QStringLiteral("\\CLSID"),
        progId + QStringLiteral("\\CLSID"),
        progId + QStringLiteral("\\CurVer"),
        versionedProgId,
        progId,
        classKey + QStringLiteral("\\LocalServer"),
        classKey + QStringLiteral("\\LocalServer32"),
        classKey + QStringLiteral("\\ProgID"),
        classKey + QStringLiteral("\\VersionIndependentProgID"),
        classKey,
        QStringLiteral("APPID\\") + clsid_,
        appIdOfExecutable + QStringLiteral("\\APPID"),
        appIdOfExecutable,
    };
}

bool AutomationRegistration::write(RegistryStore& store) const {
    // A path ending in .DBG in any letter case, such as "tessarin.dbg", leaves the registry
    // untouched and still answers true.
    if (executablePath_.endsWith(QLatin1String(".DBG"), Qt::CaseInsensitive))
        return true;
    // One transaction: the start-up rewrites the entries every time, and a
    // registration is never left half written.
    QList<tessarin::win::RegistryKeyData> keys;
    for (const ClassesRootEntry& entry : entries()) {
        // Every key goes under the classes root; a key whose entry has no default value is written
        // with no values at all.
        tessarin::win::RegistryKeyData key{tessarin::win::RootClassesRoot, entry.key, {}};
        if (entry.defaultValue)
            key.values.append({QString(), RegistryValue::string(*entry.defaultValue)});
        keys.append(key);
    }
    // Any status other than StatusSuccess from the single writeTree call answers false.
    return store.writeTree(keys) == tessarin::win::StatusSuccess;
}

void AutomationRegistration::remove(RegistryStore& store) const {
    // deleteKey's result is not checked, so a key that is missing or cannot be deleted does not
    // stop the keys after it.
    for (const QString& key : keysToRemove())
        store.deleteKey(tessarin::win::RootClassesRoot, key);
}

} // namespace tessarin::shell
