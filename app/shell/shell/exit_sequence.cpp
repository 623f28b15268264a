#include "shell/exit_sequence.h"

#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "settings/extras_values.h"
#include "shell/main_window_geometry.h"
#include "utility/ini_filespec.h"

#include <QStringList>

namespace tessarin::shell {

namespace {

using gui::MessageService;

bool userConfirmsEnd(const ExitRequest& request) {
    if (request.endWithoutAsking || !request.settings.confirmEnd) {
        return true;
    }
    return MessageService::instance().question(
               QStringLiteral("Kardune Tessarin"), QStringLiteral("Das Programm wird beendet!"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, request.window) == QMessageBox::Yes;
}

base::CadCallResult quitCad(base::ShellCadLink& cad) {
    for (const QString& module : {QStringLiteral("pelkarn"), QStringLiteral("zododuza")}) {
        const base::CadCallResult unloaded = cad.unloadModule(module);
        if (!unloaded.ok) {
            return unloaded;
        }
    }
    return cad.quit();
}

base::CadCallResult endCad(const ExitRequest& request) {
    base::ShellCadLink& cad = *request.cad;
    if (!cad.attachRunning()) {
        return {};
    }
    bool quit = true;
    if (request.settings.confirmCadEnd) {
        quit = MessageService::instance().question(
                   QStringLiteral("Programmende"), QStringLiteral("Soll ich auch AutoCAD Map beenden?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, request.window) == QMessageBox::Yes;
    }
    return quit ? quitCad(cad) : cad.makeVisible();
}

void reportCadFailure(const base::CadCallResult& failure, QWidget* window) {
    const QStringList lines{
        QStringLiteral("AutoCAD Map reagiert nicht auf Befehle!"),
        QStringLiteral("(") + failure.description + QStringLiteral(")"),
        QStringLiteral("Bitte überprüfen Sie, ob AutoCAD Map"),
        QStringLiteral("noch eine Eingabe erwartet"),
        QStringLiteral("und drücken Sie dann 'OK'"),
    };
    MessageService::instance().warning(QStringLiteral("AutoCAD Map"), lines.join(QStringLiteral("\r\n")),
                                       QMessageBox::Ok, QMessageBox::NoButton, window);
}

} // namespace

namespace {

// A flag as the settings dialog shows it: the registry's value; while the
// registry holds none, the older INI file's; else the default. So the end
// asks when the dialog shows "confirm" checked on a fresh installation,
// whose "Kardune.INI" asks for it.
bool exitFlag(const registry::RegistrySetting<int>& stored, const IniSetting<qint64>& older,
              const IniFileSpec& ini) {
    constexpr int missing = -1;
    const int registryValue =
        registry::RegistrySetting<int>(stored.key(), stored.name(), missing, stored.root()).value();
    if (registryValue != missing)
        return registryValue != 0;
    const qint64 iniValue = IniSetting<qint64>(older.section(), older.key(), missing).value(ini);
    return iniValue == missing ? stored.defaultValue() != 0 : iniValue == 1;
}

} // namespace

ExitSettings readExitSettings() {
    using namespace tessarin::settings;
    const IniFileSpec ini(fennick::programFolder() + kIniFile);
    ExitSettings settings;
    settings.confirmEnd = exitFlag(kConfirmClose, kIniConfirmClose, ini);
    settings.keepGeometry = exitFlag(kKeepSize, kIniKeepSize, ini);
    settings.confirmCadEnd = exitFlag(kConfirmCloseAcad, kIniConfirmCloseAcad, ini);
    return settings;
}

bool runExitSequence(const ExitRequest& request) {
    if (!userConfirmsEnd(request)) {
        return false;
    }
    if (request.settings.keepGeometry) {
        // A write that fails is logged there; the exit goes on.
        saveMainWindowGeometry(request.geometry);
    }
    if (request.cad != nullptr) {
        const base::CadCallResult result = endCad(request);
        if (!result.ok) {
            reportCadFailure(result, request.window);
        }
    }
    if (request.releaseGlobals) {
        request.releaseGlobals();
    }
    return true;
}

} // namespace tessarin::shell
