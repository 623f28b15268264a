/*
 * Runs the program: sets up the Qt application with German translations and initialises JOP2000.
 * Answers 0 for a registration run or after attaching to a running instance, and 1 after an error
 * box when installation fails.
 */
#include "shell/start.h"

#include "fennick/program_folder.h"
#include "gui/german_translations.h"
#include "gui/message_service.h"
#include "shell/clsid_jop2000.h"
#include "shell/jop2000.h"
#include "shell/pending_services.h"

#include <QApplication>

int START(int argc, char** argv) {
    QApplication app(argc, argv);
    tessarin::gui::installGermanTranslations(app);
    // mid(1) drops the program's own name from the arguments.
    JOP2000 application(
        {app.arguments().mid(1), QCoreApplication::applicationFilePath(), CLSID_JOP2000().toString()});
    application.INIT();
    if (application.REGISTRATIONEXIT() || application.attachedToRunning())
        return 0;
    if (!pending::stubEnsureInstallation()) {
        tessarin::gui::MessageService::instance().error(
            QStringLiteral("Programmstart"),
            QStringLiteral("Der Programmordner %1 kann nicht angelegt werden.")
                .arg(tessarin::fennick::programFolder()));
        return 1;
    }
    const int exitCode = application.START();
    // The component is shut down whatever code START answers.
    application.shutDownComponent();
    return exitCode;
}
