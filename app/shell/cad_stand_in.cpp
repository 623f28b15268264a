#include "shell/cad_stand_in.h"

#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"
#include "win/registry_store.h"
#include "win/win_status.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tessarin::shell {

const QString CadStandIn::progId = QStringLiteral("AutoCAD.Application");
const QString CadStandIn::executableName = QStringLiteral("tessarin-cadhost");

namespace {

// The stand-in serves the current release under this class id; its own
// registration writes the same keys.
const QString standInClassId = QStringLiteral("{CDA2B677-F487-407C-8E3A-327398C81E50}");
const QString standInRelease = QStringLiteral("15");

} // namespace

QString CadStandIn::registeredFolder() {
    const ipc::RegistryClassesRoot classesRoot;
    // An unregistered ProgId gives an empty folder rather than an error.
    const std::optional<QString> classId = ipc::AutomationClient(classesRoot).classIdOf(progId);
    if (!classId) {
        return {};
    }
    const std::optional<QString> command =
        classesRoot.defaultValue(QStringLiteral("CLSID\\") + *classId + QStringLiteral("\\LocalServer32"));
    // splitCommand keeps the quoted program path as one argument. For example, "\"/opt/t
    // a/tessarin-cadhost\" /Automation --release 15" has the first argument /opt/t
    // a/tessarin-cadhost, which gives the folder /opt/t a.
    const QStringList arguments = command ? QProcess::splitCommand(*command) : QStringList();
    // A missing or blank command yields an empty folder.
    return arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).absolutePath();
}

bool CadStandIn::registerWhenMissing(const QString& binFolder) {
    const ipc::RegistryClassesRoot classesRoot;
    const QString program = QDir(binFolder).filePath(executableName);
    if (ipc::AutomationClient(classesRoot).classIdOf(progId) || !QFileInfo(program).isExecutable()) {
        return true;
    }
    using win::RegistryKeyData;
    using win::RegistryValue;
    // Each key carries a single unnamed (default) string value under the classes root.
    const auto key = [](const QString& path, const QString& value) {
        return RegistryKeyData{win::RootClassesRoot, path, {{QString(), RegistryValue::string(value)}}};
    };
    // This is the ProgId followed by ".15", the versioned id that CurVer and the class's ProgID
    // point to.
    const QString versionedProgId = progId + QLatin1Char('.') + standInRelease;
    const QString classKey = QStringLiteral("CLSID\\") + standInClassId;
    // Quoted, so that a folder with blanks stays one argument.
    const QString command =
        QLatin1Char('"') + program + QStringLiteral("\" /Automation --release ") + standInRelease;
    // The version-independent and the versioned ProgId both name the same class id. The class key
    // points back to both through ProgID and VersionIndependentProgID, so a lookup resolves from
    // either side.
    const QList<RegistryKeyData> keys = {
        key(versionedProgId, QStringLiteral("AutoCAD Drawing")),
        key(versionedProgId + QStringLiteral("\\CLSID"), standInClassId),
        key(progId, QStringLiteral("AutoCAD Drawing")),
        key(progId + QStringLiteral("\\CLSID"), standInClassId),
        key(progId + QStringLiteral("\\CurVer"), versionedProgId),
        key(classKey, QStringLiteral("AutoCAD Application")),
        key(classKey + QStringLiteral("\\LocalServer32"), command),
        key(classKey + QStringLiteral("\\ProgID"), versionedProgId),
        key(classKey + QStringLiteral("\\VersionIndependentProgID"), progId),
    };
    win::RegistryStore store;
    // The tree goes out in one writeTree call, and anything other than StatusSuccess counts as
    // failure.
    return store.writeTree(keys) == win::StatusSuccess;
}

} // namespace tessarin::shell
