// Automation between this test process and servers in processes of their
// own, on the session bus. The class registry is the emulated registry where
// a server is started through it, and a table elsewhere.
#include "ipc/automation_client.h"
#include "ipc/automation_server.h"
#include "ipc/classes_root.h"
#include "ipc/registry_classes_root.h"
#include "support/private_registry.h"
#include "support/test_process.h"
#include "win/win_status.h"

#include <QDateTime>
#include <QHash>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tessarin::ipc;
using tessarin::testing::binPath;
using tessarin::testing::PrivateRegistry;
using tessarin::testing::TestProcess;

namespace {

// Keys are stored upper-cased, so lookups ignore case as registry lookups do; a key never set
// answers nothing.
class TableClassesRoot : public ClassesRoot {
public:
    std::optional<QString> defaultValue(const QString& keyPath) const override {
        const auto found = keys.constFind(keyPath.toUpper());
        return found == keys.constEnd() ? std::nullopt : std::optional<QString>(*found);
    }
    void set(const QString& keyPath, const QString& value) { keys.insert(keyPath.toUpper(), value); }

    QHash<QString, QString> keys;
};

// A fresh class id per test keeps tests that run at the same time on one bus apart.
QString newClassId() {
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// A class registered as the COM way has it: ProgID, current version, class id, command.
void registerClass(TableClassesRoot& registry, const QString& progId, const QString& clsid,
                   const QString& command) {
    // "Test.Application" leads through CurVer to "Test.Application.2", whose CLSID names the
    // class, whose LocalServer32 holds the command.
    registry.set(progId + QStringLiteral("\\CurVer"), progId + QStringLiteral(".2"));
    registry.set(progId + QStringLiteral(".2\\CLSID"), clsid);
    registry.set(QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\LocalServer32"), command);
}

// The server process is started by the fixture itself; GetActiveObject only attaches to it, so the
// registered command is never run.
class RunningServer : public ::testing::Test {
protected:
    void SetUp() override {
        registerClass(registry, QStringLiteral("Test.Application"), clsid, QStringLiteral("/nicht/da"));
        ASSERT_TRUE(server.waitForLine(QStringLiteral("ready")));
        app = client.GetActiveObject(QStringLiteral("Test.Application"));
        ASSERT_FALSE(app.isNull()) << client.lastError().description().toStdString();
    }

    // Members initialize in declaration order: clsid before server, which gets it as argument, and
    // registry before client, which is built from it.
    QString clsid = newClassId();
    TableClassesRoot registry;
    AutomationClient client{registry};
    TestProcess server{QStringLiteral("ipc_auto_test_server"), {clsid}};
    AutomationObject app;
};

// A failed result is reported with its description but its value is still returned, so the
// comparison that follows fails too instead of aborting.
QVariant valueOf(const AutomationResult& result) {
    EXPECT_TRUE(result.ok()) << result.error.description().toStdString();
    return result.value;
}

} // namespace

TEST(AutomationRegistry, ProgIdLeadsThroughCurVerToTheClassId) {
    TableClassesRoot registry;
    registerClass(registry, QStringLiteral("AutoCAD.Application"), QStringLiteral("{A-15}"),
                  QStringLiteral("x"));
    // The blanks around " {D} " are dropped: the expected class id is "{D}".
    registry.set(QStringLiteral("Direct.Application\\CLSID"), QStringLiteral(" {D} "));
    registry.set(QStringLiteral("Loop.A\\CurVer"), QStringLiteral("Loop.B"));
    registry.set(QStringLiteral("Loop.B\\CurVer"), QStringLiteral("Loop.A"));
    registry.set(QStringLiteral("Loop.B\\CLSID"), QStringLiteral("{B}"));
    registry.set(QStringLiteral("Loop.A\\CLSID"), QStringLiteral("{A}"));
    // Stale.9 has no CLSID, so the class id falls back to the one under Stale itself.
    registry.set(QStringLiteral("Stale\\CurVer"), QStringLiteral("Stale.9"));
    registry.set(QStringLiteral("Stale\\CLSID"), QStringLiteral("{S}"));
    AutomationClient client(registry);
    const struct {
        const char* progId;
        std::optional<QString> clsid;
    } cases[] = {
        {"AutoCAD.Application", QStringLiteral("{A-15}")},
        {"AutoCAD.Application.2", QStringLiteral("{A-15}")},
        {"Direct.Application", QStringLiteral("{D}")},
        {"Loop.A", QStringLiteral("{A}")}, // ends where a step would lead back
        {"Stale", QStringLiteral("{S}")},  // CurVer names a ProgID without a class id
        {"Excel.Application", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(client.classIdOf(QString::fromLatin1(c.progId)), c.clsid) << c.progId;
}

TEST(AutomationRegistry, ClassesThatCannotBeReachedGiveClientErrors) {
    TableClassesRoot registry;
    // GetActiveObject never starts a program, so this class gives NotRunning; CreateObject tries
    // the command and gives ServerExecFailure.
    registerClass(registry, QStringLiteral("Missing.Program"), newClassId(),
                  QStringLiteral("/nicht/da/server /Automation"));
    // This command ends without registering the class, so CreateObject gives up after the start
    // timeout.
    registerClass(registry, QStringLiteral("Never.Registers"), newClassId(), QStringLiteral("/bin/true"));
    registry.set(QStringLiteral("No.Command\\CLSID"), newClassId());
    AutomationClient client(registry);
    // Keeps the wait for Never.Registers short.
    client.setStartTimeout(300);
    const struct {
        const char* progId;
        bool create;
        AutomationError::Code code;
    } cases[] = {
        {"Gibt.Es.Nicht", false, AutomationError::InvalidClassString},
        {"Gibt.Es.Nicht", true, AutomationError::InvalidClassString},
        {"Missing.Program", false, AutomationError::NotRunning},
        {"Missing.Program", true, AutomationError::ServerExecFailure},
        {"No.Command", true, AutomationError::ClassNotRegistered},
        {"Never.Registers", true, AutomationError::ServerExecFailure},
    };
    for (const auto& c : cases) {
        const QString progId = QString::fromLatin1(c.progId);
        const AutomationObject object =
            c.create ? client.CreateObject(progId) : client.GetActiveObject(progId);
        EXPECT_TRUE(object.isNull()) << c.progId;
        EXPECT_EQ(client.lastError().code(), c.code) << c.progId;
        EXPECT_TRUE(client.lastError().isClientError());
        EXPECT_EQ(client.lastError().operation(), progId);
        EXPECT_FALSE(client.lastError().description().isEmpty());
    }
}

TEST(AutomationStart, CreateObjectStartsTheRegisteredCommandOnceAndAttachesAfterwards) {
    using namespace tessarin::win;
    PrivateRegistry privateRegistry;
    RegistryStore store = privateRegistry.store();
    const QString clsid = newClassId();
    // The entries a server writes when it registers itself, with a
    // version-independent ProgID; quotes group an argument, and nothing of a
    // shell is applied to the rest.
    const QString command = QStringLiteral("\"%1\" %2 \"zwei Wörter\" $HOME;x /Automation")
                                .arg(binPath(QStringLiteral("ipc_auto_test_server")), clsid);
    const QList<QPair<QString, QString>> entries = {
        {QStringLiteral("Tessarin2000.Application.15\\CLSID"), clsid},
        {QStringLiteral("Tessarin2000.Application\\CLSID"), clsid},
        {QStringLiteral("Tessarin2000.Application\\CurVer"), QStringLiteral("Tessarin2000.Application.15")},
        {QStringLiteral("CLSID\\") + clsid + QStringLiteral("\\LocalServer32"), command},
    };
    for (const auto& [key, value] : entries)
        ASSERT_EQ(store.setValue(RootClassesRoot, key, QString(), RegistryValue::string(value)),
                  StatusSuccess);
    // Default-constructed, so it reads the registry this process sees; the test relies on it
    // finding what store just wrote.
    RegistryClassesRoot registry;
    AutomationClient client(registry);
    // Nothing runs yet, and GetActiveObject does not start the command.
    EXPECT_TRUE(client.GetActiveObject(QStringLiteral("Tessarin2000.Application")).isNull());
    EXPECT_EQ(client.lastError().code(), AutomationError::NotRunning);

    const AutomationObject created = client.CreateObject(QStringLiteral("Tessarin2000.Application"));
    ASSERT_FALSE(created.isNull()) << client.lastError().description().toStdString();
    // Arguments after the CLSID, joined with '|': the quoted pair stays one argument and "$HOME;x"
    // arrives as written.
    EXPECT_EQ(valueOf(created.invoke(QStringLiteral("ARGUMENTS"))),
              QStringLiteral("zwei Wörter|$HOME;x|/Automation"));
    // put answers the value it set; "Visible" reaches the property VISIBLE whatever its case.
    EXPECT_EQ(valueOf(created.put(QStringLiteral("Visible"), true)), true);

    // A second CreateObject and GetActiveObject reach the same running object.
    const AutomationObject again = client.CreateObject(QStringLiteral("Tessarin2000.Application.15"));
    // A lower-case ProgID finds the same entries, since registry lookups ignore case.
    const AutomationObject active = client.GetActiveObject(QStringLiteral("tessarin2000.application"));
    ASSERT_FALSE(active.isNull());
    EXPECT_EQ(again, created);
    EXPECT_EQ(valueOf(active.get(QStringLiteral("VISIBLE"))), true);

    // Without QUIT the started server would live on until its own timer ends it.
    EXPECT_TRUE(created.invoke(QStringLiteral("QUIT")).ok());
}

TEST(AutomationStart, RegistryValuesOfOtherTypesCountAsMissing) {
    using namespace tessarin::win;
    PrivateRegistry privateRegistry;
    RegistryStore store = privateRegistry.store();
    // A DWORD value is not text, so this key counts as missing.
    store.setValue(RootClassesRoot, QStringLiteral("Zahl\\CLSID"), QString(), RegistryValue::dword(7));
    store.setValue(RootClassesRoot, QStringLiteral("Text\\CLSID"), QString(),
                   RegistryValue::expandString(QStringLiteral("{T}")));
    const RegistryClassesRoot registry(store);
    // Lookups ignore case; the DWORD answers nothing and the REG_EXPAND_SZ value answers its text.
    EXPECT_EQ(registry.defaultValue(QStringLiteral("zahl\\clsid")), std::nullopt);
    EXPECT_EQ(registry.defaultValue(QStringLiteral("TEXT\\CLSID")), QStringLiteral("{T}"));
    EXPECT_EQ(registry.defaultValue(QStringLiteral("Fehlt\\CLSID")), std::nullopt);
}

TEST_F(RunningServer, ValuesOfEveryKindTravelBothWays) {
    // Strings with non-Latin letters, empty and invalid values, 64-bit numbers, dates, times in
    // UTC and nested lists all come back equal.
    const QVariantList values = {
        QStringLiteral("Grünfläche|Wald ß"),
        QString(),
        42,
        qlonglong(1) << 40,
        -1250.5,
        true,
        false,
        QDate(2026, 12, 14),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58, 123), Qt::UTC),
        QVariant(),
        QVariantList{},
        QVariantList{1, QStringLiteral("a"), QVariantList{true, QDate(2000, 2, 29)}, QVariant()},
    };
    for (const QVariant& value : values)
        EXPECT_EQ(valueOf(app.invoke(QStringLiteral("echo"), {value})), value) << value.typeName();

    // The string "40" converts to the int parameter, so 40 + 2 gives 42.
    EXPECT_EQ(valueOf(app.invoke(QStringLiteral("ADD"), {QStringLiteral("40"), 2})), 42);
    // 2000 is a leap year, so the day after 28 February is 29 February.
    EXPECT_EQ(valueOf(app.invoke(QStringLiteral("NEXTDAY"), {QDate(2000, 2, 28)})), QDate(2000, 2, 29));
    EXPECT_EQ(valueOf(app.get(QStringLiteral("Name"))), QStringLiteral("Testserver"));
}

TEST_F(RunningServer, ObjectReferencesAreReturnedAndCalledInTurn) {
    const QVariant documentsValue = valueOf(app.get(QStringLiteral("DOCUMENTS")));
    ASSERT_EQ(documentsValue.metaType(), QMetaType::fromType<AutomationObject>());
    const auto documents = documentsValue.value<AutomationObject>();
    EXPECT_EQ(valueOf(documents.get(QStringLiteral("COUNT"))), 0);

    const auto plan = valueOf(documents.invoke(QStringLiteral("ADD"), {QStringLiteral("Plan Nord")}))
                          .value<AutomationObject>();
    // A second ADD (written "Add") makes a second document; the two references differ.
    const auto other = valueOf(documents.invoke(QStringLiteral("Add"), {QStringLiteral("Plan Süd")}))
                           .value<AutomationObject>();
    ASSERT_FALSE(plan.isNull());
    EXPECT_NE(plan, other);
    EXPECT_EQ(valueOf(plan.get(QStringLiteral("NAME"))), QStringLiteral("Plan Nord"));
    EXPECT_EQ(valueOf(plan.put(QStringLiteral("NAME"), QStringLiteral("Plan Mitte"))),
              QStringLiteral("Plan Mitte"));
    // ITEM is a method, but get with an argument reaches it too.
    EXPECT_EQ(valueOf(documents.get(QStringLiteral("ITEM"), {1})).value<AutomationObject>(), plan);
    EXPECT_EQ(valueOf(documents.invoke(QStringLiteral("ALL"))),
              (QVariantList{QVariant::fromValue(plan), QVariant::fromValue(other)}));
    // A reference goes back to its server as the object itself.
    EXPECT_EQ(valueOf(documents.invoke(QStringLiteral("INDEXOF"), {QVariant::fromValue(other)})), 2);
    // Documents is not a Document, so it cannot bind to INDEXOF's parameter.
    EXPECT_EQ(documents.invoke(QStringLiteral("INDEXOF"), {QVariant::fromValue(documents)}).error.code(),
              AutomationError::TypeMismatch);
    EXPECT_EQ(valueOf(app.get(QStringLiteral("APPLICATION"))).value<AutomationObject>(), app);
    // A null QObject* comes back as an invalid QVariant, not as a reference.
    EXPECT_FALSE(valueOf(app.invoke(QStringLiteral("NOTHING"))).isValid());
    EXPECT_FALSE(valueOf(documents.invoke(QStringLiteral("ITEM"), {7})).isValid());

    // A reference to an object that is gone gives an error, not a crash.
    EXPECT_TRUE(plan.invoke(QStringLiteral("CLOSE")).ok());
    const AutomationResult gone = plan.get(QStringLiteral("NAME"));
    EXPECT_FALSE(gone.ok());
    EXPECT_TRUE(gone.error.isClientError());
    EXPECT_EQ(gone.error.code(), AutomationError::Disconnected);
    // CLOSE deleted one of the two documents, so one is left.
    EXPECT_EQ(valueOf(documents.get(QStringLiteral("COUNT"))), 1);
}

// Client-side errors carry the client subsystem; only FAIL's error comes from the server, under
// the subsystem it was built with.
TEST_F(RunningServer, FailuresComeBackAsErrorObjectsOfTheirSubsystem) {
    const struct {
        AutomationResult result;
        QString subsystem;
        std::int32_t code;
    } cases[] = {
        {app.invoke(QStringLiteral("GIBTESNICHT")), AutomationError::clientSubsystem,
         AutomationError::UnknownName},
        {app.invoke(QStringLiteral("deleteLater")), AutomationError::clientSubsystem,
         AutomationError::UnknownName},
        {app.get(QStringLiteral("objectName")), AutomationError::clientSubsystem,
         AutomationError::UnknownName},
        {app.put(QStringLiteral("NAME"), QStringLiteral("x")), AutomationError::clientSubsystem,
         AutomationError::UnknownName},
        {app.invoke(QStringLiteral("ADD"), {1}), AutomationError::clientSubsystem,
         AutomationError::BadParamCount},
        {app.invoke(QStringLiteral("ADD"), {QStringLiteral("eins"), 2}), AutomationError::clientSubsystem,
         AutomationError::TypeMismatch},
        {app.invoke(QStringLiteral("ADD"), {QVariantList{1}, 2}), AutomationError::clientSubsystem,
         AutomationError::TypeMismatch},
        {app.invoke(QStringLiteral("FAIL"), {-2145386493, QStringLiteral("Layer nicht gefunden")}),
         QStringLiteral("AutoCAD"), -2145386493},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.result.ok());
        EXPECT_EQ(c.result.error.subsystem(), c.subsystem);
        EXPECT_EQ(c.result.error.code(), c.code) << c.result.error.description().toStdString();
    }
    // cases[7] is the FAIL call: its text and member name come back as the server raised them.
    EXPECT_EQ(cases[7].result.error.description(), QStringLiteral("Layer nicht gefunden"));
    EXPECT_EQ(cases[7].result.error.operation(), QStringLiteral("FAIL"));
    // The server goes on serving after every failure.
    EXPECT_EQ(valueOf(app.invoke(QStringLiteral("ADD"), {1, 2})), 3);
}

TEST_F(RunningServer, MemberShowsAModalBoxBeforeItAnswers) {
    // A second reference on the same client; its call runs from the output callback while the
    // first call still waits.
    const AutomationObject second = client.GetActiveObject(QStringLiteral("Test.Application"));
    bool answered = false;
    server.onLine(QStringLiteral("box"), [&] {
        answered = valueOf(second.invoke(QStringLiteral("ANSWER"), {QStringLiteral("Cancel")})).toBool();
    });
    // SHOWMESSAGE answers with the name of the button ANSWER clicked.
    EXPECT_EQ(valueOf(app.invoke(QStringLiteral("SHOWMESSAGE"), {QStringLiteral("Zeichnung speichern?")})),
              QStringLiteral("Cancel"));
    EXPECT_TRUE(answered);
}

TEST_F(RunningServer, ServerKilledMidCallGivesAnErrorNotAHang) {
    // The process dies while HANG is in progress, so the pending call must end on the lost
    // connection.
    server.onLine(QStringLiteral("hanging"), [&] { server.process().kill(); });
    const AutomationResult result = app.invoke(QStringLiteral("HANG"));
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.isClientError());
    EXPECT_EQ(result.error.code(), AutomationError::Disconnected);
    // Later calls on the same reference fail the same way, and the class is no longer active.
    EXPECT_EQ(app.get(QStringLiteral("NAME")).error.code(), AutomationError::Disconnected);
    EXPECT_TRUE(client.GetActiveObject(QStringLiteral("Test.Application")).isNull());
}

TEST_F(RunningServer, CallThatOutlastsTheTimeoutGivesATimeoutError) {
    // A copy with its own timeout; app keeps the default one.
    AutomationObject impatient = app;
    impatient.setTimeout(300);
    const AutomationResult result = impatient.invoke(QStringLiteral("HANG"));
    EXPECT_TRUE(result.error.isClientError());
    EXPECT_EQ(result.error.code(), AutomationError::TimedOut);
    // HANG runs an event loop, so the server still answers calls on the default timeout.
    EXPECT_EQ(valueOf(app.invoke(QStringLiteral("ADD"), {1, 2})), 3);
}

TEST(AutomationInProcess, ServerStartedForAClientIsNotInteractive) {
    const struct {
        QStringList arguments;
        bool automation;
    } cases[] = {
        {{QStringLiteral("/opt/VUV/tessarin"), QStringLiteral("/Automation")}, true},
        {{QStringLiteral("tessarin"), QStringLiteral("-AUTOMATION")}, true},
        {{QStringLiteral("tessarin")}, false},
        {{QStringLiteral("/Automation")}, false}, // the program's own name does not count
        {{QStringLiteral("tessarin"), QStringLiteral("/Automation2")}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutomationServer::isAutomationStart(c.arguments), c.automation)
            << c.arguments.join(' ').toStdString();
    QObject target;
    AutomationServer server(&target, QStringLiteral("Tessarin"));
    EXPECT_TRUE(server.isInteractive()); // this test was not started with /Automation
}

TEST(AutomationInProcess, ServerAndClientInOneProcessDoNotBlockEachOther) {
    // The program serves its own application object and is a client too.
    class Counter : public QObject {
    public:
        // No invokable members or declared properties, so any name is unknown.
        int count = 0;
    } target;
    AutomationServer server(&target, QStringLiteral("Tessarin"));
    const QString clsid = newClassId();
    ASSERT_TRUE(server.registerClass(clsid));
    // A class already registered cannot be registered again, by the same server or another.
    EXPECT_FALSE(server.registerClass(clsid));
    AutomationServer rival(&target, QStringLiteral("Tessarin"));
    EXPECT_FALSE(rival.registerClass(clsid));

    TableClassesRoot registry;
    registry.set(QStringLiteral("Self\\CLSID"), clsid);
    AutomationClient client(registry);
    const AutomationObject self = client.GetActiveObject(QStringLiteral("Self"));
    ASSERT_FALSE(self.isNull());
    EXPECT_EQ(self.invoke(QStringLiteral("X")).error.code(), AutomationError::UnknownName);

    // After revoking, the class is no longer active and references already handed out report
    // Disconnected.
    server.revokeClass();
    EXPECT_TRUE(client.GetActiveObject(QStringLiteral("Self")).isNull());
    EXPECT_EQ(self.invoke(QStringLiteral("X")).error.code(), AutomationError::Disconnected);
}
