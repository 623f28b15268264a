// tessarin-cadhost: the stand-in for AutoCAD Map (see host_options.h for
// the command line, journal.h for the journal, failure_injector.h for the
// failures it shows on request, script_player.h for --play). A wrong command
// line ends it with 2 (command_line.h).
#include "../command_line.h"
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
    // Read before the application is made, which needs a display: the help
    // and a wrong call are answered without one.
    QStringList given;
    for (int i = 1; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    QString error;
    const std::optional<HostOptions> options = HostOptions::parse(given, error);
    const std::string usage = HostOptions::usage().toStdString();
    if (!options)
        return tessarin::tools::wrongCall(error.toStdString(), usage);
    if (options->mode == HostOptions::Mode::Help)
        return tessarin::tools::showUsage(usage);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    switch (options->mode) {
    case HostOptions::Mode::Register:
        return registerProgram(*options);
    case HostOptions::Mode::Unregister:
        return unregisterProgram();
    case HostOptions::Mode::Play:
        return play(*options);
    case HostOptions::Mode::Help:
    case HostOptions::Mode::Serve:
        break;
    }
    return serve(*options, QCoreApplication::arguments());
}

} // namespace

int main(int argc, char** argv) {
    return tessarin::runTool(argc, argv, runHost);
}
