// tessarin-cadhost: the stand-in for AutoCAD Map (see host_options.h for
// the command line, journal.h for the journal, failure_injector.h for the
// failures it shows on request, script_player.h for --play).
#include "cad_host.h"
#include "class_registration.h"
#include "core/tool_output.h"
#include "ipc/automation_server.h"
#include "journal.h"
#include "profile_store.h"
#include "script_player.h"
#include "start_deadline.h"
#include "win/registry_store.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace tessarin::cadhost;

namespace {

int registerProgram(const HostOptions& options) {
    tessarin::win::RegistryStore store;
    if (!ClassRegistration::registerRelease(store, options.release, QCoreApplication::applicationFilePath(),
                                            options.classId)) {
        std::fprintf(stderr, "Die Registrierung kann nicht geschrieben werden: %s\n",
                     qPrintable(store.file()));
        return 1;
    }
    ProfileStore(store, options.release).ensureInstalled();
    return 0;
}

int unregisterProgram() {
    tessarin::win::RegistryStore store;
    ClassRegistration::unregisterAll(store);
    return 0;
}

// A script that could not be played whole ends the player with 1, each
// failed step named on standard error.
int play(const HostOptions& options) {
    Journal journal(options.journal);
    journal.setToStandardOutput(options.journal.isEmpty());
    ScriptPlayer player(journal);
    const bool played = player.playFile(options.script);
    for (const QString& failure : player.failures())
        std::fprintf(stderr, "tessarin-cadhost: %s\n", qPrintable(failure));
    return played && player.failures().isEmpty() ? 0 : 1;
}

// Twice what the system waits for the CAD program before it gives up.
constexpr std::chrono::seconds kStartBound{60};

int serve(const HostOptions& options, const QStringList& arguments) {
    const bool interactive = !tessarin::ipc::AutomationServer::isAutomationStart(arguments);
    CadHost host(options);
    QString error;
    {
        const StartDeadline deadline(kStartBound, [] {
            std::fputs("AutoCAD Map (Stand-in) ist nicht rechtzeitig gestartet.\n", stderr);
            std::_Exit(3);
        });
        if (!host.start(interactive, error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}

int runHost(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QStringList arguments = QCoreApplication::arguments();
    QString error;
    const std::optional<HostOptions> options = HostOptions::parse(arguments.mid(1), error);
    if (!options) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    switch (options->mode) {
    case HostOptions::Mode::Register:
        return registerProgram(*options);
    case HostOptions::Mode::Unregister:
        return unregisterProgram();
    case HostOptions::Mode::Play:
        return play(*options);
    case HostOptions::Mode::Help:
        std::fputs(HostOptions::usage().toUtf8().constData(), stdout);
        return 0;
    case HostOptions::Mode::Serve:
        break;
    }
    return serve(*options, arguments);
}

} // namespace

int main(int argc, char** argv) {
    return tessarin::runTool(argc, argv, runHost);
}
