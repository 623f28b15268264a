// tessarin-auto [--timeout SECONDS] PROGID (call MEMBER [ARG...] | get PROPERTY | put PROPERTY VALUE)
//
// Gets the automation object of PROGID as the CAD-side module would (attach
// to the running server, else start the command registered for it) and makes
// one late-bound call. A member may be reached through objects that
// properties answer: "APPLICATIONWINDOW.ACTIVEDOCUMENT.CREATEDB" reads the
// first two and calls the last on the object they lead to. Arguments travel
// as text; the server converts them to
// the types its member declares. The answer is printed as value_text.h says.
// Every call waits at most the timeout (call_timeout.h). Exit status 0 on
// success, 1 when the object or the call failed or did not answer in time
// (the error object on standard error), 2 on a wrong call (command_line.h).
#include "../call_timeout.h"
#include "../command_line.h"
#include "core/tool_output.h"
#include "ipc/automation_client.h"
#include "ipc/member_path.h"
#include "ipc/registry_classes_root.h"
#include "value_text.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

using tessarin::ipc::AutomationError;

using tessarin::tools::wrongCall;

const std::string usage =
    "Aufruf: tessarin-auto [--timeout SEKUNDEN] PROGID (call ELEMENT [ARGUMENT...] | get "
    "EIGENSCHAFT | put EIGENSCHAFT WERT)\n";

// What is wrong with a call whose timeout was taken off, or nothing.
std::string wrongWith(const QStringList& args) {
    if (args.size() < 3)
        return "Es fehlen Angaben: PROGID, call, get oder put und das Element.";
    const QString verb = args.at(1).toLower();
    if (verb != QLatin1String("call") && verb != QLatin1String("get") && verb != QLatin1String("put"))
        return "Unbekannte Art des Aufrufs: " + args.at(1).toStdString();
    if ((verb == QLatin1String("get") && args.size() != 3) ||
        (verb == QLatin1String("put") && args.size() != 4))
        return "Falsche Anzahl von Angaben für " + verb.toStdString() + ".";
    return {};
}

int failure(const AutomationError& error) {
    std::fprintf(stderr, "%s (%s, Code 0x%08X)\n", error.description().toUtf8().constData(),
                 error.subsystem().toUtf8().constData(), static_cast<unsigned>(error.code()));
    return 1;
}

int runAuto(int argc, char** argv) {
    if (tessarin::tools::asksForUsage(argc, argv))
        return tessarin::tools::showUsage(usage);
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const std::optional<int> timeout = tessarin::tools::takeCallTimeout(args);
    if (!timeout)
        return wrongCall(tessarin::tools::wrongCallTimeout, usage);
    if (const std::string wrong = wrongWith(args); !wrong.empty())
        return wrongCall(wrong, usage);
    const QString verb = args.at(1).toLower();

    const tessarin::ipc::RegistryClassesRoot registry;
    tessarin::ipc::AutomationClient client(registry);
    tessarin::ipc::AutomationObject application = client.CreateObject(args.at(0));
    if (application.isNull())
        return failure(client.lastError());
    application.setTimeout(*timeout);
    const tessarin::ipc::MemberPath reached = tessarin::ipc::followMemberPath(application, args.at(2));
    if (!reached.ok())
        return failure(reached.error);
    const tessarin::ipc::AutomationObject& object = reached.object;
    const QString& member = reached.member;

    tessarin::ipc::AutomationResult result;
    if (verb == QLatin1String("call")) {
        QVariantList arguments;
        for (const QString& argument : args.mid(3))
            arguments << argument;
        result = object.invoke(member, arguments);
    } else if (verb == QLatin1String("get")) {
        result = object.get(member);
    } else {
        result = object.put(member, args.at(3));
    }
    if (!result.ok())
        return failure(result.error);
    std::printf("%s\n", tessarin::tools::valueText(result.value).toUtf8().constData());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return tessarin::runTool(argc, argv, runAuto);
}
