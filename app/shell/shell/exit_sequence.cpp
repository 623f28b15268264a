/*
 * Runs the exit steps in a fixed order: confirmation, closing the windows, saving the geometry,
 * ending CAD, releasing the globals. Only the first two steps can stop the exit; a CAD failure is
 * only shown.
 */
#include "shell/exit_sequence.h"

#include "gui/message_service.h"
#include "shell/main_window_geometry.h"

#include <QStringList>

namespace tessarin::shell {

namespace {

using gui::MessageService;

// Asks only when neither the forced end nor the settings skip the question; any answer but Yes
// keeps the program running.
bool userConfirmsEnd(const ExitRequest& request) {
    if (request.endWithoutAsking || !request.settings.confirmEnd) {
        return true;
    }
    return MessageService::instance().question(
               QStringLiteral("Kardune Tessarin"), QStringLiteral("Das Programm wird beendet!"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, request.window) == QMessageBox::Yes;
}

// Unloads both modules in order and stops at the first failure, returning it without quitting CAD;
// the quit comes only after both unloads succeed.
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
    // When no running CAD can be attached, a default result is returned and the user is not asked.
    if (!cad.attachRunning()) {
        return {};
    }
    bool quit = true;
    // Without this setting CAD is quit without asking. With it, No is the default button, and a No
    // leaves CAD running and visible.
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

bool runExitSequence(const ExitRequest& request) {
    if (!userConfirmsEnd(request)) {
        return false;
    }
    // A missing closeWindows callback counts as all windows closed.
    if (request.closeWindows && !request.closeWindows()) {
        return false;
    }
    if (request.settings.keepGeometry) {
        // A write that fails is logged there; the exit goes on.
        saveMainWindowGeometry(request.geometry);
    }
    // A CAD failure is shown but does not stop the exit: the globals are still released and true
    // is returned.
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
