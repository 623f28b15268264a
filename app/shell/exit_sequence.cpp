/*
 * Carries out runExitSequence in a fixed order. First comes the confirmation, then the stored
 * window geometry, then ending or showing the CAD program, and last the release callback. Every
 * question and warning goes through MessageService, so a test can give the answers. A declined
 * confirmation returns false before any other step runs. A failed CAD call is reported as a
 * warning, but the exit still goes on.
 */
#include "shell/exit_sequence.h"

#include "gui/message_service.h"
#include "settings/extras_values.h"
#include "shell/main_window_geometry.h"

#include <QStringList>

namespace tessarin::shell {

namespace {

using gui::MessageService;

bool userConfirmsEnd(const ExitRequest& request) {
    // endWithoutAsking wins over the confirmEnd setting.
    if (request.endWithoutAsking || !request.settings.confirmEnd) {
        return true;
    }
    return MessageService::instance().question(
               QStringLiteral("Kardune Tessarin"), QStringLiteral("Das Programm wird beendet!"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, request.window) == QMessageBox::Yes;
}

// The modules are unloaded in this fixed order. The first failed unload is returned at once, and
// quit is then never sent.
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
    // When nothing can be attached, the default result (ok true) is returned, so no warning
    // appears.
    if (!cad.attachRunning()) {
        return {};
    }
    bool quit = true;
    if (request.settings.confirmCadEnd) {
        quit = MessageService::instance().question(
                   QStringLiteral("Programmende"), QStringLiteral("Soll ich auch AutoCAD Map beenden?"),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, request.window) == QMessageBox::Yes;
    }
    // Declining leaves the CAD program running and makes it visible. A failure from either branch
    // ends up in reportCadFailure.
    return quit ? quitCad(cad) : cad.makeVisible();
}

void reportCadFailure(const CadCallResult& failure, QWidget* window) {
    // The failure's description sits in parentheses on the second line, and the lines are joined
    // with CRLF into one message.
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
    // A flag that is missing or holds no number counts as its default.
    settings.confirmEnd = tessarin::settings::kConfirmClose.value() != 0;
    settings.keepGeometry = tessarin::settings::kKeepSize.value() != 0;
    settings.confirmCadEnd = tessarin::settings::kConfirmCloseAcad.value() != 0;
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
    // A null link skips the whole CAD step, including the attach attempt.
    if (request.cad != nullptr) {
        const CadCallResult result = endCad(request);
        if (!result.ok) {
            reportCadFailure(result, request.window);
        }
    }
    // An empty callback is skipped, and the exit still reports true.
    if (request.releaseGlobals) {
        request.releaseGlobals();
    }
    return true;
}

} // namespace tessarin::shell
