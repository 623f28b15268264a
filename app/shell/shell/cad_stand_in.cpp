#include "shell/cad_stand_in.h"

#include "base/shell_log.h"
#include "gui/message_service.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace tessarin::shell {

const QString CadStandIn::progId = QStringLiteral("AutoCAD.Application");
const QString CadStandIn::executableName = QStringLiteral("tessarin-cadhost");

namespace {

// Registering writes a few registry keys; anything longer is a stand-in
// that hangs.
constexpr int registrationTimeoutMs = 30000;

// Registered means only that the ProgID resolves to a class id; whether that class has a usable
// command is not checked here.
bool cadProgramRegistered() {
    const ipc::RegistryClassesRoot classesRoot;
    return ipc::AutomationClient(classesRoot).classIdOf(CadStandIn::progId).has_value();
}

} // namespace

QString CadStandIn::registeredFolder() {
    const ipc::RegistryClassesRoot classesRoot;
    const std::optional<QString> classId = ipc::AutomationClient(classesRoot).classIdOf(progId);
    if (!classId) {
        return {};
    }
    const std::optional<QString> command =
        classesRoot.defaultValue(QStringLiteral("CLSID\\") + *classId + QStringLiteral("\\LocalServer32"));
    const QStringList arguments = command ? QProcess::splitCommand(*command) : QStringList();
    // The first word of the split command is taken as the program: "/opt/cad/bin/host /Automation"
    // gives "/opt/cad/bin".
    return arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).absolutePath();
}

QString CadStandIn::folderToUse(const QString& binFolder) {
    if (cadProgramRegistered()) {
        return registeredFolder();
    }
    const QFileInfo standIn(QDir(binFolder).filePath(executableName));
    return standIn.isExecutable() ? standIn.absolutePath() : QString();
}

bool CadStandIn::registerWhenMissing(const QString& binFolder) {
    const QString program = QDir(binFolder).filePath(executableName);
    if (cadProgramRegistered()) {
        return true;
    }
    if (!QFileInfo(program).isExecutable()) {
        // The program still starts; the user learns why it has no CAD program.
        qCWarning(base::lcShell).noquote() << "no CAD program registered and no stand-in at" << program;
        gui::MessageService::instance().warning(
            QStringLiteral("Start von AutoCAD"),
            QStringLiteral(
                "Es ist kein AutoCAD Map eingerichtet, und das mitgelieferte Ersatzprogramm fehlt:\r\n") +
                program + QStringLiteral("\r\nIch arbeite ohne AutoCAD Map."));
        return true;
    }
    // The stand-in writes its own entries, in the layout it serves under.
    QProcess registration;
    registration.setProgram(program);
    registration.setArguments({QStringLiteral("--register")});
    registration.setStandardInputFile(QProcess::nullDevice());
    registration.setStandardOutputFile(QProcess::nullDevice());
    registration.start();
    if (!registration.waitForFinished(registrationTimeoutMs)) {
        registration.kill();
        registration.waitForFinished();
        return false;
    }
    return registration.exitStatus() == QProcess::NormalExit && registration.exitCode() == 0;
}

} // namespace tessarin::shell
