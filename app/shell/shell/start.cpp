#include "shell/start.h"

#include "base/shell_log.h"
#include "gui/message_service.h"
#include "shell/clsid_jop2000.h"
#include "shell/initialise.h"
#include "shell/installation.h"
#include "shell/jop2000.h"

#include <QApplication>

namespace tessarin::shell {

int START(int argc, char** argv) {
    QApplication app(argc, argv);
    initialise(app);
    JOP2000 application(
        {app.arguments().mid(1), QCoreApplication::applicationFilePath(), CLSID_JOP2000().toString()});
    application.INIT();
    if (application.REGISTRATIONEXIT())
        return 0;
    if (application.attachedToRunning())
        return application.runningRaised() ? 0 : 1;
    const InstallationResult installation = ensureInstallation();
    if (!installation.ok) {
        // Also for whoever started the program from a terminal or a script.
        qCWarning(tessarin::base::lcShell).noquote() << installation.message;
        tessarin::gui::MessageService::instance().error(QStringLiteral("Programmstart"),
                                                        installation.message);
        // Automation clients are not sent to a program that cannot start.
        application.withdrawRegistration();
        return installation.exitCode();
    }
    const int exitCode = application.START();
    application.shutDownComponent();
    return exitCode;
}

} // namespace tessarin::shell
