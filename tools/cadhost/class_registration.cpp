/*
 * Writes and removes the Windows class registration of the two releases in the emulated registry
 * store. ProgIDs lead to class ids, and each class id's LocalServer32 command starts this program
 * with its release and, when a class id was asked for, with that id.
 */
#include "class_registration.h"

#include "win/win_status.h"

namespace tessarin::cadhost {

using namespace win;

const QString ClassRegistration::versionIndependentProgId = QStringLiteral("AutoCAD.Application");

QString ClassRegistration::classId(Release release) {
    return release == Release::R14 ? QStringLiteral("{C77A3BDB-64F5-47CE-9ADF-4CB9C0E502B1}")
                                   : QStringLiteral("{CDA2B677-F487-407C-8E3A-327398C81E50}");
}

QString ClassRegistration::progId(Release release) {
    return versionIndependentProgId +
           (release == Release::R14 ? QStringLiteral(".14") : QStringLiteral(".15"));
}

QString ClassRegistration::registeredClassId(const RegistryStore& store, Release release) {
    RegistryValue value;
    // Reads the default value under the ProgID's CLSID key; a missing key or a blank value falls
    // back to the built-in id.
    if (store.queryValue(RootClassesRoot, progId(release) + QStringLiteral("\\CLSID"), QString(), value) ==
            StatusSuccess &&
        !value.text.trimmed().isEmpty())
        return value.text.trimmed();
    return classId(release);
}

bool ClassRegistration::registerRelease(RegistryStore& store, Release release, const QString& program,
                                        const QString& wantedClassId) {
    const QString clsid = wantedClassId.isEmpty() ? classId(release) : wantedClassId;
    const QString releaseText = release == Release::R14 ? QStringLiteral("14") : QStringLiteral("15");
    // The path is quoted so that a folder with blanks stays one argument.
    QString command = QLatin1Char('"') + program + QStringLiteral("\" /Automation --release ") + releaseText;
    if (!wantedClassId.isEmpty())
        command += QStringLiteral(" --clsid ") + clsid;
    const QString clsidKey = QStringLiteral("CLSID\\") + clsid;
    const auto key = [](const QString& path, const QString& value) {
        return RegistryKeyData{RootClassesRoot, path, {{QString(), RegistryValue::string(value)}}};
    };
    // The version-independent keys are written for each release, so the release registered last is
    // the one that CurVer and its CLSID name.
    const QList<RegistryKeyData> keys = {
        key(progId(release), QStringLiteral("AutoCAD Drawing")),
        key(progId(release) + QStringLiteral("\\CLSID"), clsid),
        key(versionIndependentProgId, QStringLiteral("AutoCAD Drawing")),
        key(versionIndependentProgId + QStringLiteral("\\CLSID"), clsid),
        key(versionIndependentProgId + QStringLiteral("\\CurVer"), progId(release)),
        key(clsidKey, QStringLiteral("AutoCAD Application")),
        key(clsidKey + QStringLiteral("\\LocalServer32"), command),
        key(clsidKey + QStringLiteral("\\ProgID"), progId(release)),
        key(clsidKey + QStringLiteral("\\VersionIndependentProgID"), versionIndependentProgId),
    };
    return store.writeTree(keys) == StatusSuccess;
}

void ClassRegistration::unregisterAll(RegistryStore& store) {
    for (const Release release : {Release::R14, Release::R15}) {
        // The class id the registry actually names is deleted as well as the built-in one, so a
        // registration with its own class id leaves no CLSID tree behind; the ProgID is read
        // before it is deleted.
        store.deleteTree(RootClassesRoot, QStringLiteral("CLSID\\") + registeredClassId(store, release));
        store.deleteTree(RootClassesRoot, progId(release));
        store.deleteTree(RootClassesRoot, QStringLiteral("CLSID\\") + classId(release));
    }
    store.deleteTree(RootClassesRoot, versionIndependentProgId);
}

} // namespace tessarin::cadhost
