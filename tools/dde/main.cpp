// tessarin-dde [--timeout SECONDS] SERVICE TOPIC (request ITEM | poke ITEM DATA | execute COMMAND)
//
// Speaks one DDE transaction with any service on the session bus, as the
// CAD-side module would: prints the answer of a request on its own line.
// Every call waits at most the timeout (call_timeout.h). Exit status 0 on
// success, 1 when the service, the topic or the transaction failed or did
// not answer in time (the reason on standard error), 2 on a wrong call.
#include "../call_timeout.h"
#include "core/tool_output.h"
#include "ipc/dde_client.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

int usage() {
    std::fputs(
        "Aufruf: tessarin-dde [--timeout SEKUNDEN] DIENST THEMA (request ELEMENT | poke ELEMENT DATEN | "
        "execute BEFEHL)\n",
        stderr);
    return 2;
}

int failure(const tessarin::ipc::DdeClient& client) {
    std::fprintf(stderr, "%s\n", client.errorText().toUtf8().constData());
    return 1;
}

int runDde(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const std::optional<int> timeout = tessarin::tools::takeCallTimeout(args);
    if (!timeout || args.size() < 4)
        return usage();
    const QString verb = args.at(2).toLower();
    const bool wellFormed = (verb == QLatin1String("request") && args.size() == 4) ||
                            (verb == QLatin1String("poke") && args.size() == 5) ||
                            (verb == QLatin1String("execute") && args.size() == 4);
    if (!wellFormed)
        return usage();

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
