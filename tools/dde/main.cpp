// tessarin-dde [--timeout SECONDS] SERVICE TOPIC (request ITEM | poke ITEM DATA | execute COMMAND)
//
// Speaks one DDE transaction with any service on the session bus, as the
// CAD-side module would: prints the answer of a request on its own line.
// Every call waits at most the timeout (call_timeout.h). Exit status 0 on
// success, 1 when the service, the topic or the transaction failed or did
// not answer in time (the reason on standard error), 2 on a wrong call
// (command_line.h). A service answers a request for an item it does not
// know as it chooses: the program's services answer the empty text, as the
// system always did, and so the tool prints an empty line.
#include "../call_timeout.h"
#include "../command_line.h"
#include "../developer_messages.h"
#include "core/tool_output.h"
#include "ipc/dde_client.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

using tessarin::tools::wrongCall;

const std::string usage = "Aufruf: tessarin-dde [--timeout SEKUNDEN] DIENST THEMA (request ELEMENT | poke "
                          "ELEMENT DATEN | execute BEFEHL)\n";

// What is wrong with a call whose timeout was taken off, or nothing.
std::string wrongWith(const QStringList& args) {
    if (args.size() < 3)
        return "Es fehlen Angaben: DIENST, THEMA und request, poke oder execute.";
    const QString verb = args.at(2).toLower();
    const qsizetype wanted = verb == QLatin1String("poke") ? 5 : 4;
    if (verb != QLatin1String("request") && verb != QLatin1String("poke") && verb != QLatin1String("execute"))
        return "Unbekannte Transaktion: " + args.at(2).toStdString();
    if (args.size() != wanted)
        return "Falsche Anzahl von Angaben für " + verb.toStdString() + ".";
    return {};
}

int failure(const tessarin::ipc::DdeClient& client) {
    std::fprintf(stderr, "%s\n", client.errorText().toUtf8().constData());
    return 1;
}

int runDde(int argc, char** argv) {
    if (tessarin::tools::asksForUsage(argc, argv))
        return tessarin::tools::showUsage(usage);
    tessarin::tools::leaveOutDeveloperMessages();
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const std::optional<int> timeout = tessarin::tools::takeCallTimeout(args);
    if (!timeout)
        return wrongCall(tessarin::tools::wrongCallTimeout, usage);
    if (const std::string wrong = wrongWith(args); !wrong.empty())
        return wrongCall(wrong, usage);
    const QString verb = args.at(2).toLower();

    tessarin::ipc::DdeClient client;
    client.setTimeout(*timeout);
    if (!client.connectTo(args.at(0), args.at(1)))
        return failure(client);
    if (verb == QLatin1String("request")) {
        const std::optional<QString> answer = client.request(args.at(3));
        if (!answer)
            return failure(client);
        std::printf("%s\n", answer->toUtf8().constData());
        return 0;
    }
    const bool done =
        verb == QLatin1String("poke") ? client.poke(args.at(3), args.at(4)) : client.execute(args.at(3));
    return done ? 0 : failure(client);
}

} // namespace

int main(int argc, char** argv) {
    return tessarin::runTool(argc, argv, runDde);
}
