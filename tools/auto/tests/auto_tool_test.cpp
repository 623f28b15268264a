// tessarin-auto against an automation server registered in a private
// registry and started on demand, and the printing of its answers.
#include "ipc/automation_object.h"
#include "ipc/bus_names.h"
#include "support/private_registry.h"
#include "support/test_process.h"
#include "value_text.h"
#include "win/registry_store.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/types.h>

using tessarin::testing::binPath;
using tessarin::testing::PrivateRegistry;

namespace {

// Runs the built tessarin-auto with these arguments and answers its exit code and its standard
// output and standard error as text, which the tests below compare.
tessarin::testing::ProgramRun runTool(const QStringList& arguments) {
    return tessarin::testing::runProgram(QStringLiteral("tessarin-auto"), arguments);
}

// Registers the test server under `progId` with a new class id, started
// with that class id and `extra` when nothing serves it; answers the id.
QString registerTestServer(const PrivateRegistry& registry, const QString& progId,
                           const QString& extra = QString()) {
    using namespace tessarin::win;
    RegistryStore store = registry.store();
    // A fresh brace-wrapped upper-case UUID for each registration, so tests that register servers
    // never share a class id.
    const QString clsid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    // The ProgID's CLSID key names the class id. The class id's LocalServer32 key holds the
    // command line the tool starts when nothing serves that id.
    store.setValue(RootClassesRoot, progId + QStringLiteral("\\CLSID"), QString(),
                   RegistryValue::string(clsid));
    // The command is the test server binary, a space, the class id and then `extra` as given. So
    // `extra` must bring its own leading space, as " /Automation" does below.
    store.setValue(RootClassesRoot, QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\LocalServer32"),
                   QString(),
                   RegistryValue::string(binPath(QStringLiteral("ipc_auto_test_server")) + QLatin1Char(' ') +
                                         clsid + extra));
    return clsid;
}

} // namespace

// All cases run in order against one registration. The QUIT case expects only a newline because a
// member without a value yields an empty QVariant, which valueText prints as nothing.
TEST(AutoTool, StartsTheRegisteredServerAndMakesOneCall) {
    PrivateRegistry registry; // the tool inherits TESSARIN_REGISTRY
    registerTestServer(registry, QStringLiteral("Werkzeug.Test"));

    const QString progId = QStringLiteral("Werkzeug.Test");
    // `out` is a prefix the output must start with, and an empty `out` demands no output at all.
    // `err` is text standard error must contain. Both wrong calls exit 2 through the argument
    // count check in wrongWith.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {{progId, QStringLiteral("call"), QStringLiteral("ADD"), QStringLiteral("40"), QStringLiteral("2")},
         0,
         "42\n",
         ""},
        {{progId, QStringLiteral("get"), QStringLiteral("name")}, 0, "Testserver\n", ""},
        {{progId, QStringLiteral("put"), QStringLiteral("VISIBLE"), QStringLiteral("true")}, 0, "TRUE\n", ""},
        {{progId, QStringLiteral("call"), QStringLiteral("ECHO"), QStringLiteral("Grünfläche")},
         0,
         "Grünfläche\n",
         ""},
        {{progId, QStringLiteral("get"), QStringLiteral("DOCUMENTS")}, 0, "<Objekt /auto/", ""},
        {{progId, QStringLiteral("call"), QStringLiteral("GIBTESNICHT")},
         1,
         "",
         "(OLE Automation Client, Code 0x80020006)"},
        {{progId, QStringLiteral("call"), QStringLiteral("FAIL"), QStringLiteral("7"),
          QStringLiteral("Kein Layer")},
         1,
         "",
         "Kein Layer (AutoCAD, Code 0x00000007)"},
        {{QStringLiteral("Gibt.Es.Nicht"), QStringLiteral("get"), QStringLiteral("NAME")},
         1,
         "",
         "Klassenzeichenfolge"},
        {{progId, QStringLiteral("get")}, 2, "", "Aufruf"},
        {{progId, QStringLiteral("put"), QStringLiteral("VISIBLE")}, 2, "", "Aufruf"},
        {{progId, QStringLiteral("call"), QStringLiteral("QUIT")}, 0, "\n", ""},
    };
    for (const auto& c : cases) {
        const auto run = runTool(c.arguments);
        // The whole call on one line, so that each failed expectation names its case.
        const std::string call = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, c.exitCode) << call << ": " << run.err.toStdString();
        // An empty output must meet an empty expectation. Any other output is compared only at its
        // start, so "<Objekt /auto/" accepts whatever object path follows.
        EXPECT_TRUE(run.out.isEmpty() ? *c.out == 0 : run.out.startsWith(QString::fromUtf8(c.out)))
            << call << ": " << run.out.toStdString();
        // An empty expected text is contained in any string, so cases with "" leave standard error
        // unchecked.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.err))) << call << ": " << run.err.toStdString();
    }
}

// The server is registered with " /Automation" and started by the tool. After the tool has exited,
// the test waits for the server's bus name to disappear.
TEST(AutoTool, ServerStartedForTheToolEndsWhenTheToolHasEnded) {
    PrivateRegistry registry;
    const QString clsid =
        registerTestServer(registry, QStringLiteral("Einmal.Test"), QStringLiteral(" /Automation"));
    const QString busName = tessarin::ipc::automationBusName(clsid);
    // The watcher and its slot are set up before the tool runs, so the server's end is watched
    // from the first moment it could happen.
    QDBusServiceWatcher watcher(busName, QDBusConnection::sessionBus(),
                                QDBusServiceWatcher::WatchForUnregistration);
    bool gone = false;
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusServiceWatcher::serviceUnregistered, &loop, [&] {
        gone = true;
        loop.quit();
    });

    const auto run = runTool({QStringLiteral("Einmal.Test"), QStringLiteral("get"), QStringLiteral("NAME")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Testserver\n"));
    // Not interactive: with its only client gone, the server ends.
    if (!gone) {
        // Waits at most 10 seconds (10000 ms). The timer and the slot both end the loop, and
        // `gone` tells which of them did.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    EXPECT_TRUE(gone);
}

// A server that stopped keeps its name on the bus but never answers: the
// tool gives up after its timeout, also on the way through properties.
TEST(AutoTool, AStoppedServerEndsTheCallAfterTheTimeout) {
    PrivateRegistry registry;
    const QString clsid = registerTestServer(registry, QStringLiteral("Angehalten.Test"));
    // Running already, so the tool attaches instead of starting it.
    tessarin::testing::TestProcess server(QStringLiteral("ipc_auto_test_server"), {clsid});
    // The server must first print "ready", so it is halted only after reaching that point and not
    // while it starts up.
    ASSERT_TRUE(server.waitForLine(QStringLiteral("ready")));
    const pid_t pid = pid_t(server.process().processId());
    // SIGSTOP halts the process without ending it.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    const QString timeout = QStringLiteral("--timeout");
    // With "--timeout 1" the call waits one second, then exits 1 with the timeout message on
    // standard error.
    const auto direct = runTool({timeout, QStringLiteral("1"), QStringLiteral("Angehalten.Test"),
                                 QStringLiteral("get"), QStringLiteral("NAME")});
    // "x" is no number, so takeCallTimeout answers nothing and the tool exits 2 before it looks
    // for the server.
    const auto wrong = runTool({timeout, QStringLiteral("x"), QStringLiteral("Angehalten.Test"),
                                QStringLiteral("get"), QStringLiteral("NAME")});
    ::kill(pid, SIGCONT);
    EXPECT_EQ(direct.exitCode, 1);
    EXPECT_TRUE(direct.err.contains(QStringLiteral("Zeitüberschreitung"))) << direct.err.toStdString();
    EXPECT_EQ(wrong.exitCode, 2);

    // Awake again, it answers as before, also through a property path.
    const auto awake = runTool({timeout, QStringLiteral("5"), QStringLiteral("Angehalten.Test"),
                                QStringLiteral("get"), QStringLiteral("DOCUMENTS.COUNT")});
    EXPECT_EQ(awake.exitCode, 0) << awake.err.toStdString();
}

// 1250.5 prints without trailing zeros. A list inside a list prints in braces, and its empty value
// becomes an empty element: "{TRUE, }". The outer list prints one element per line.
TEST(AutoTool, PrintsValuesOfEveryKind) {
    using tessarin::tools::valueText;
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {QStringLiteral("Wald"), "Wald"},
        {42, "42"},
        {1250.5, "1250.5"},
        {true, "TRUE"},
        {false, "FALSE"},
        {QVariant(), ""},
        {QDate(2026, 12, 14), "2026-12-14"},
        {QVariantList{QStringLiteral("a"), 1, QVariantList{true, QVariant()}}, "a\n1\n{TRUE, }"},
        {QVariant::fromValue(
             tessarin::ipc::AutomationObject(QStringLiteral("x.y"), QStringLiteral("/auto/A/3"))),
         "<Objekt /auto/A/3>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(valueText(c.value), QString::fromUtf8(c.text)) << c.text;
}
