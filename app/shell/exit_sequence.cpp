#include "shell/exit_sequence.h"

#include "gui/message_service.h"
#include "shell/main_window_geometry.h"
#include "win/registry_store.h"

#include <QStringList>

namespace tessarin::shell {

namespace {

using gui::MessageService;

const QString kExtrasKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");

// The logical setting, or `fallback` when it is missing or cannot be read.
bool readLogical(const QString& valueName, bool fallback) {
    win::RegistryValue value;
    if (win::RegistryStore().queryValue(win::RootCurrentUser, kExtrasKey, valueName, value) != 0) {
        return fallback;
    }
    if (value.type == win::RegistryType::DWord) {
        return value.number != 0;
    }
    bool number = false;
    const int stored = value.text.trimmed().toInt(&number);
    return number ? stored != 0 : fallback;
}

bool userConfirmsEnd(const ExitRequest& request) {
    if (request.endWithoutAsking || !request.settings.confirmEnd) {
        return true;
    }
    return MessageService::instance().question(
               QStringLiteral("Kardune Tessarin"), QStringLiteral("Das Programm wird beendet!"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, request.window) == QMessageBox::Yes;
}

CadCallResult quitCad(ShellCadLink& cad) {
    for (const QString& module : {QStringLiteral("pelkarn"), QStringLiteral("zododuza")}) {
        const CadCallResult unloaded = cad.unloadModule(module);
        if (!unloaded.ok) {
            return unloaded;
        }
    }
    return cad.quit();
}

CadCallResult endCad(const ExitRequest& request) {
    ShellCadLink& cad = *request.cad;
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

void reportCadFailure(const CadCallResult& failure, QWidget* window) {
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

ExitSettings readExitSettings() {
    ExitSettings settings;
    settings.confirmEnd = readLogical(QStringLiteral("Allgemein-Beenden_Bestätigen"), false);
    settings.keepGeometry = readLogical(QStringLiteral("Allgemein-Größe_Merken"), true);
    settings.confirmCadEnd = readLogical(QStringLiteral("Allgemein-ACADEnde_Bestätigen"), false);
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
        const CadCallResult result = endCad(request);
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
