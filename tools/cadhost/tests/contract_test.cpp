// The stand-in as the system meets it: started through the emulated
// registry by CreateObject, driven over the session bus in both releases,
// its journal read back, its failures injected through the environment.
#include "class_registration.h"
#include "dwg_reader.h"
#include "ipc/automation_client.h"
#include "ipc/bus_names.h"
#include "ipc/dde_client.h"
#include "ipc/dde_server.h"
#include "ipc/registry_classes_root.h"
#include "profile_store.h"
#include "support/private_registry.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::cadhost;
using ipc::AutomationError;
using ipc::AutomationObject;

namespace {

// Sets an environment variable for the life of a test; the stand-in that
// CreateObject starts inherits it.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const QString& value) : name_(name) { qputenv(name, value.toUtf8()); }
    // The variable is removed, not put back to any earlier value.
    ~ScopedEnvironment() { qunsetenv(name_); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
};

// Runs the event loop for the given time rather than sleeping, so bus and DDE traffic of this
// process is still served while the test waits.
void spin(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool serverRuns(const QString& clsid) {
    return QDBusConnection::sessionBus()
        .interface()
        ->isServiceRegistered(ipc::automationBusName(clsid))
        .value();
}

// One stand-in of a release, registered in a private registry under a
// class id of its own (tests run side by side), with its journal in a
// folder of the test; quit (and waited for) at the end.
class StandIn {
public:
    // The members are built in declaration order, so dir_ exists before journalEnv_ calls
    // journalFile(). classesRoot_ also exists before client_ takes it.
    explicit StandIn(Release release, QList<QPair<const char*, QString>> environment = {})
        : journalEnv_("TESSARIN_CADHOST_JOURNAL", journalFile()) {
        for (const auto& [name, value] : environment)
            extra_.push_back(std::make_unique<ScopedEnvironment>(name, value));
        // Any release other than R14 is registered as 15.
        const QString releaseText = release == Release::R14 ? QStringLiteral("14") : QStringLiteral("15");
        const auto run = tessarin::testing::runProgram(
            QStringLiteral("tessarin-cadhost"), {QStringLiteral("--register"), QStringLiteral("--release"),
                                                 releaseText, QStringLiteral("--clsid"), clsid_});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // This is the same ProgID for both releases. The private class id registered just above
        // keeps parallel tests apart.
        app = client_.CreateObject(QStringLiteral("AutoCAD.Application"));
        EXPECT_FALSE(app.isNull()) << client_.lastError().description().toStdString();
    }
    ~StandIn() {
        if (!app.isNull())
            app.invoke(QStringLiteral("Quit"));
        // Stops only when the bus name is gone, so the next StandIn never meets this one on the
        // bus. There is no bound here beyond the test's time limit.
        while (serverRuns(clsid_))
            spin(20);
    }

    QString journalFile() const { return dir_.filePath(QStringLiteral("journal.txt")); }
    QString path(const QString& name) const { return dir_.filePath(name); }
    // A missing or unreadable journal gives an empty list, not a failure. Empty lines are dropped.
    QStringList journal() const {
        QFile file(journalFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // Waits until the journal holds the line (bounded by the test's time
    // limit).
    bool waitForJournal(const QString& line) const {
        // Rereads the whole file on each turn. The result is always true, so a line that never
        // comes shows up as a timeout.
        while (!journal().contains(line))
            spin(20);
        return true;
    }
    // Fetches a property that holds an object, for example ActiveDocument or Preferences, and
    // reports the member's name with any error.
    AutomationObject object(const AutomationObject& from, const QString& member) const {
        const ipc::AutomationResult result = from.get(member);
        EXPECT_TRUE(result.ok()) << member.toStdString() << ": " << result.error.description().toStdString();
        return result.value.value<AutomationObject>();
    }
    win::RegistryStore store() const { return registry_.store(); }

    AutomationObject app;

private:
    // A fresh braced, upper-case id for each StandIn gives each test its own registration and bus
    // name.
    QString clsid_ = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    QTemporaryDir dir_;
    tessarin::testing::PrivateRegistry registry_;
    ScopedEnvironment journalEnv_;
    std::vector<std::unique_ptr<ScopedEnvironment>> extra_;
    ipc::RegistryClassesRoot classesRoot_;
    ipc::AutomationClient client_{classesRoot_};
};

// Records a failed call but still hands back its value, so the test goes on and reports all its
// mismatches.
QVariant valueOf(const ipc::AutomationResult& result) {
    EXPECT_TRUE(result.ok()) << result.error.description().toStdString();
    return result.value;
}

void expectCadError(const ipc::AutomationResult& result, const char* text) {
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error.subsystem(), QStringLiteral("AutoCAD"));
    EXPECT_TRUE(result.error.description().contains(QString::fromUtf8(text)))
        << result.error.description().toStdString();
}

// Unknown members are refused on the client side, with UnknownName as the code.
void expectUnknownMember(const ipc::AutomationResult& result) {
    EXPECT_TRUE(result.error.isClientError());
    EXPECT_EQ(result.error.code(), AutomationError::UnknownName);
}

// What tessarin-auto prints for a property of the running stand-in.
void expectToolAnswers(const QString& property, const char* answer) {
    // Runs the separate command-line tool as its own process. Its whole standard output, trailing
    // newline included, must equal the expected answer.
    const auto run =
        tessarin::testing::runProgram(QStringLiteral("tessarin-auto"), {QStringLiteral("AutoCAD.Application"),
                                                                        QStringLiteral("get"), property});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString::fromUtf8(answer));
}

} // namespace

// In R15, ACADVER reads "15.0" and MEASUREMENT starts at 1, the value SystemVariables sets.
// Putting Visible answers with the value put.
TEST(CadHostRelease15, AnswersTheMembersTheSystemUses) {
    StandIn cad(Release::R15);
    ASSERT_FALSE(cad.app.isNull());
    const AutomationObject document = cad.object(cad.app, QStringLiteral("ActiveDocument"));
    EXPECT_EQ(valueOf(document.invoke(QStringLiteral("GetVariable"), {QStringLiteral("ACADVER")})),
              QVariant(QStringLiteral("15.0")));
    EXPECT_EQ(
        valueOf(document.invoke(QStringLiteral("GetVariable"), {QStringLiteral("MEASUREMENT")})).toInt(), 1);
    EXPECT_EQ(valueOf(cad.app.get(QStringLiteral("Caption"))),
              QVariant(QStringLiteral("AutoCAD Map - [Drawing1.dwg]")));
    EXPECT_EQ(valueOf(cad.app.put(QStringLiteral("Visible"), false)), QVariant(false));

    const AutomationObject preferences = cad.object(cad.app, QStringLiteral("Preferences"));
    const AutomationObject files = cad.object(preferences, QStringLiteral("Files"));
    const AutomationObject profiles = cad.object(preferences, QStringLiteral("Profiles"));
    // R15 keeps the paths on Preferences.Files. Each put is read back unchanged, separators
    // included.
    valueOf(files.put(QStringLiteral("SupportPath"), QStringLiteral("/plan/SYS;/acad/support")));
    EXPECT_EQ(valueOf(files.get(QStringLiteral("SupportPath"))),
              QVariant(QStringLiteral("/plan/SYS;/acad/support")));
    valueOf(files.put(QStringLiteral("PrinterStyleSheetPath"), QStringLiteral("/plan/USR")));
    EXPECT_EQ(valueOf(files.get(QStringLiteral("PrinterStyleSheetPath"))),
              QVariant(QStringLiteral("/plan/USR")));

    // The start's profile step: copy the active profile, make the copy active.
    const QString first = valueOf(profiles.get(QStringLiteral("ActiveProfile"))).toString();
    valueOf(profiles.invoke(QStringLiteral("CopyProfile"), {first, QStringLiteral("Kardune Tessarin")}));
    valueOf(profiles.put(QStringLiteral("ActiveProfile"), QStringLiteral("Kardune Tessarin")));
    EXPECT_EQ(valueOf(profiles.get(QStringLiteral("ActiveProfile"))),
              QVariant(QStringLiteral("Kardune Tessarin")));
    // The active profile is read straight from the registry: it is the default value (empty name)
    // of the Profiles key under the R15.0 product key.
    win::RegistryValue active;
    cad.store().queryValue(win::RootCurrentUser,
                           QStringLiteral("Software\\Autodesk\\AutoCAD\\R15.0\\") + ProfileStore::productKey +
                               QStringLiteral("\\Profiles"),
                           QString(), active);
    EXPECT_EQ(active.text, QStringLiteral("Kardune Tessarin"));
    // The support path survives the switch because the copy took the active profile's settings
    // along.
    EXPECT_EQ(valueOf(files.get(QStringLiteral("SupportPath"))),
              QVariant(QStringLiteral("/plan/SYS;/acad/support")));

    // In R15, naming a profile that does not exist is an error whose text holds "Profil". R14,
    // tested below, creates the profile instead.
    expectCadError(profiles.put(QStringLiteral("ActiveProfile"), QStringLiteral("Gibt es nicht")), "Profil");
    // SupportPath lives only on Files in R15, and a Document has no New; both are refused as
    // unknown members.
    expectUnknownMember(preferences.get(QStringLiteral("SupportPath")));
    expectUnknownMember(document.invoke(QStringLiteral("New"), {QString()}));

    const AutomationObject documents = cad.object(cad.app, QStringLiteral("Documents"));
    // A missing file fails with "nicht gefunden". Add then makes a second document, so Count is 2
    // and the caption follows the new Drawing2.
    expectCadError(documents.invoke(QStringLiteral("Open"), {cad.path(QStringLiteral("fehlt.dwg"))}),
                   "nicht gefunden");
    valueOf(documents.invoke(QStringLiteral("Add"), {QString()}));
    EXPECT_EQ(valueOf(documents.get(QStringLiteral("Count"))).toInt(), 2);
    EXPECT_EQ(valueOf(cad.app.get(QStringLiteral("Caption"))),
              QVariant(QStringLiteral("AutoCAD Map - [Drawing2.dwg]")));

    // A name without a folder loads, and ListArx gives it back as it was written.
    valueOf(cad.app.invoke(QStringLiteral("LoadArx"), {QStringLiteral("pelkarn.arx")}));
    EXPECT_EQ(valueOf(cad.app.invoke(QStringLiteral("ListArx"))),
              QVariant(QVariantList{QStringLiteral("pelkarn.arx")}));
    // Unloading compares without case, so PELKARN.ARX removes pelkarn.arx. A second unload then
    // fails with "nicht geladen".
    valueOf(cad.app.invoke(QStringLiteral("UnloadArx"), {QStringLiteral("PELKARN.ARX")}));
    expectCadError(cad.app.invoke(QStringLiteral("UnloadArx"), {QStringLiteral("PELKARN.ARX")}),
                   "nicht geladen");
    expectCadError(cad.app.invoke(QStringLiteral("LoadArx"), {cad.path(QStringLiteral("fehlt.arx"))}),
                   "nicht gefunden");

    // Each automation call is journaled as a verb, the object and member, and the arguments in
    // quotes. A put of a property is journaled as PUT.
    EXPECT_TRUE(cad.journal().contains(QStringLiteral("CALL Document.GetVariable(\"ACADVER\")")));
    // The tool sees the caption of the newest document, Drawing2.
    expectToolAnswers(QStringLiteral("Caption"), "AutoCAD Map - [Drawing2.dwg]\n");
    EXPECT_TRUE(cad.journal().contains(QStringLiteral("PUT Profiles.ActiveProfile(\"Kardune Tessarin\")")));
}

TEST(CadHostRelease15, CommandsRunInOrderAndLeaveTheirEffects) {
    StandIn cad(Release::R15);
    const AutomationObject document = cad.object(cad.app, QStringLiteral("ActiveDocument"));
    // That makes 13 commands. The last two cannot run: the first calls an unknown function, and
    // the second leaves its string open.
    const QStringList commands = {
        QStringLiteral("(setvar \"users1\" \"abc\") "),
        QStringLiteral("(setvar \"users1\" (map_version)) "),
        QStringLiteral("(vl-load-all \"tessarin.vlx\") "),
        QStringLiteral("(C:MENUINIT) "),
        QStringLiteral("vk-fläche 01101 "),
        QStringLiteral("(command \"_pline\" \"0,0\" \"20,0\" \"20,10\" \"0,10\" \"_c\") "),
        QStringLiteral("(command \"_circle\" \"10,5\" \"4\") "),
        QStringLiteral("(command \"_pline\" \"8,3\" \"12,3\" \"10,7\" \"_c\") "),
        QStringLiteral("(command \"_hatch\" \"ANSI31,_O\" \"2\" \"45\" \"_all\" \"\") "),
        QStringLiteral("(command \"_zoom\" \"_e\") "),
        QStringLiteral("_regen "),
        QStringLiteral("(unbekannt \"x\") "),
        QStringLiteral("(setvar \"users1\" \"halb "),
    };
    for (const QString& command : commands)
        valueOf(document.invoke(QStringLiteral("SendCommand"), {command}));
    // The next call sees what the commands did before it.
    const QString version =
        valueOf(document.invoke(QStringLiteral("GetVariable"), {QStringLiteral("USERS1")})).toString();
    // The second command overwrote "abc" with the answer of map_version. The final unreadable
    // setvar did not touch USERS1.
    EXPECT_EQ(version, QStringLiteral("Map-Stand-in 15.0"));

    QStringList ran;
    // Keeps only the first word of the lines that each command leaves, in journal order.
    for (const QString& line : cad.journal())
        if (line.startsWith(QLatin1String("COMMAND ")) || line.startsWith(QLatin1String("UNKNOWN ")) ||
            line.startsWith(QLatin1String("UNREADABLE ")))
            ran << line.section(QLatin1Char(' '), 0, 0);
    // 13 commands less the 2 failing ones leave 11 COMMAND lines, followed by UNKNOWN and then
    // UNREADABLE. Equality of the lists therefore checks the order as well as the counts.
    QStringList expected(commands.size() - 2, QStringLiteral("COMMAND"));
    expected << QStringLiteral("UNKNOWN") << QStringLiteral("UNREADABLE");
    EXPECT_EQ(ran, expected);
    // A plain command is journaled whole, with its trailing space and its non-ASCII letter.
    EXPECT_TRUE(cad.journal().contains(QStringLiteral("COMMAND \"vk-fläche 01101 \"")));

    // Saved, the drawing keeps its figures and carries its preview.
    valueOf(document.invoke(QStringLiteral("SaveAs"), {cad.path(QStringLiteral("pvw"))}));
    QFile saved(cad.path(QStringLiteral("pvw.dwg")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    const std::optional<Drawing> drawing = DwgReader::read(bytes);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->polylines.size(), 2);
    EXPECT_EQ(drawing->circles.size(), 1);
    // Two closed polylines, one circle and one hatch were drawn. The hatch keeps its pattern text
    // with the ",_O" suffix.
    ASSERT_EQ(drawing->hatches.size(), 1);
    EXPECT_EQ(drawing->hatches.first().pattern, QStringLiteral("ANSI31,_O"));
    EXPECT_FALSE(DwgReader::preview(bytes).isNull());
    // After saving, the caption shows the full saved path in place of the DrawingN name.
    EXPECT_EQ(
        valueOf(cad.app.get(QStringLiteral("Caption"))),
        QVariant(QStringLiteral("AutoCAD Map - [") + cad.path(QStringLiteral("pvw.dwg")) + QLatin1Char(']')));

    // Opened again as a further drawing, with a name that ends in ".dwg" already.
    const AutomationObject documents = cad.object(cad.app, QStringLiteral("Documents"));
    // Documents.Open returns the new document as an object, which is saved again under a name that
    // already ends in ".dwg".
    const AutomationObject reopened =
        valueOf(documents.invoke(QStringLiteral("Open"), {cad.path(QStringLiteral("PVW.DWG"))}))
            .value<AutomationObject>();
    valueOf(reopened.invoke(QStringLiteral("SaveAs"), {cad.path(QStringLiteral("kopie.dwg"))}));
    QFile copy(cad.path(QStringLiteral("kopie.dwg")));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy reads back equal to the first file's drawing, and no second ".dwg" was appended to
    // its name.
    EXPECT_EQ(DwgReader::read(copy.readAll()), drawing);
    EXPECT_FALSE(QFile::exists(cad.path(QStringLiteral("kopie.dwg.dwg"))));
}

namespace {

// A DDE service of the test that the CAD-side module's script speaks to.
class RecordingService : public ipc::DdeServer {
public:
    using DdeServer::DdeServer;
    QStringList executed;

protected:
    // Only the item SYS-PFAD gets an answer. Any other item gets an empty text, whatever the
    // topic.
    QString request(const QString&, const QString& item) override {
        return item == QLatin1String("SYS-PFAD") ? QStringLiteral("/plan/SYS/") : QString();
    }
    // Each command is recorded in arrival order and always accepted.
    bool execute(const QString&, const QString& command) override {
        executed << command;
        return true;
    }
};

} // namespace

TEST(CadHostRelease15, ACommandThatCallsBackIntoTheSenderCompletes) {
    // The process id in the service name keeps concurrent test runs from answering each other.
    const QString service = QStringLiteral("VKRXTEST%1").arg(QCoreApplication::applicationPid());
    RecordingService vkrx(service);
    vkrx.addTopic(QStringLiteral("SYSTEM"));
    ASSERT_TRUE(vkrx.isRegistered());
    QTemporaryDir scripts;
    const QString script = scripts.filePath(QStringLiteral("vk.txt"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The script asks this test's service for SYS-PFAD and then executes VKRXLOADED on it. Both
    // steps reach back into this process while it is itself calling SendCommand.
    file.write(
        QStringLiteral(
            "# the module announces itself\nrequest %1 SYSTEM SYS-PFAD\nexecute %1 SYSTEM VKRXLOADED\n")
            .arg(service)
            .toUtf8());
    file.close();

    // The variable ties the command word "vk" to the script file, as "name=path".
    StandIn cad(Release::R15, {{"TESSARIN_CADHOST_ON_COMMAND", QStringLiteral("vk=") + script}});
    const AutomationObject document = cad.object(cad.app, QStringLiteral("ActiveDocument"));
    valueOf(document.invoke(QStringLiteral("SendCommand"), {QStringLiteral("vk ")}));
    // The script's steps may enter the journal after SendCommand has returned, so the test waits
    // for the last one instead of reading once.
    ASSERT_TRUE(cad.waitForJournal(QStringLiteral("PLAY execute %1 SYSTEM VKRXLOADED -> OK").arg(service)));
    // Exactly one execute arrived, with the text the script named.
    EXPECT_EQ(vkrx.executed, QStringList{QStringLiteral("VKRXLOADED")});
    // A request step is journaled with its answer in quotes; an execute step is journaled with OK.
    EXPECT_TRUE(cad.journal().contains(
        QStringLiteral("PLAY request %1 SYSTEM SYS-PFAD -> \"/plan/SYS/\"").arg(service)));
}

TEST(CadHostRelease14, TakesCommandsOverDdeAndKeepsPreferencesOnOneObject) {
    StandIn cad(Release::R14);
    ASSERT_FALSE(cad.app.isNull());
    const AutomationObject document = cad.object(cad.app, QStringLiteral("ActiveDocument"));
    // R14 reports "14.01" where R15 reports "15.0".
    EXPECT_EQ(valueOf(document.invoke(QStringLiteral("GetVariable"), {QStringLiteral("ACADVER")})),
              QVariant(QStringLiteral("14.01")));

    ipc::DdeClient dde;
    // R14 also takes commands over DDE, on the service autocad.r14.dde with topic SYSTEM. A
    // request for the empty item must get some answer before commands are sent.
    ASSERT_TRUE(dde.connectTo(QStringLiteral("autocad.r14.dde"), QStringLiteral("SYSTEM")));
    ASSERT_TRUE(dde.request(QString()).has_value());
    ASSERT_TRUE(dde.execute(QStringLiteral("(setvar \"users1\" (menugroup \"ACAD\")) ")));
    // The conversation is closed before USERS1 is read over the bus. The command must have taken
    // effect by then.
    dde.disconnectFrom();
    EXPECT_EQ(valueOf(document.invoke(QStringLiteral("GetVariable"), {QStringLiteral("USERS1")})),
              QVariant(QStringLiteral("ACAD")));
    // The DDE execute is journaled with its inner quotes escaped by backslashes.
    EXPECT_TRUE(cad.journal().contains(
        QStringLiteral("DDE EXECUTE SYSTEM \"(setvar \\\"users1\\\" (menugroup \\\"ACAD\\\")) \"")));

    const AutomationObject preferences = cad.object(cad.app, QStringLiteral("Preferences"));
    // In R14, SupportPath and ActiveProfile live on Preferences itself.
    valueOf(preferences.put(QStringLiteral("SupportPath"), QStringLiteral("/plan/SYS")));
    EXPECT_EQ(valueOf(preferences.get(QStringLiteral("SupportPath"))), QVariant(QStringLiteral("/plan/SYS")));
    EXPECT_FALSE(valueOf(preferences.get(QStringLiteral("ActiveProfile"))).toString().isEmpty());
    // A profile it does not hold is made from the active one when named;
    // a name that cannot be a profile is refused.
    valueOf(preferences.put(QStringLiteral("ActiveProfile"), QStringLiteral("Kardune Tessarin")));
    EXPECT_EQ(valueOf(preferences.get(QStringLiteral("ActiveProfile"))),
              QVariant(QStringLiteral("Kardune Tessarin")));
    EXPECT_EQ(valueOf(preferences.get(QStringLiteral("SupportPath"))), QVariant(QStringLiteral("/plan/SYS")));
    // A backslash makes a name unusable as a profile. The refused put leaves the active profile as
    // it was.
    expectCadError(preferences.put(QStringLiteral("ActiveProfile"), QStringLiteral("Büro\\Plan")), "Profil");
    EXPECT_EQ(valueOf(preferences.get(QStringLiteral("ActiveProfile"))),
              QVariant(QStringLiteral("Kardune Tessarin")));
    // Files and Documents are unknown members in R14, which has one document only.
    expectUnknownMember(preferences.get(QStringLiteral("Files")));
    expectUnknownMember(cad.app.get(QStringLiteral("Documents")));
    expectToolAnswers(QStringLiteral("Version"), "14.01\n");

    // New and Open replace the drawing of the one document.
    valueOf(document.invoke(QStringLiteral("New"), {QString()}));
    EXPECT_EQ(valueOf(cad.app.get(QStringLiteral("Caption"))),
              QVariant(QStringLiteral("AutoCAD Map - [Drawing2.dwg]")));
    // The upper-case extension counts as present, so the name is used as given.
    valueOf(document.invoke(QStringLiteral("SaveAs"), {cad.path(QStringLiteral("plan.DWG"))}));
    valueOf(document.invoke(QStringLiteral("New"), {QString()}));
    const AutomationObject opened =
        valueOf(document.invoke(QStringLiteral("Open"), {cad.path(QStringLiteral("plan.DWG"))}))
            .value<AutomationObject>();
    // Open hands back the very document it was called on.
    EXPECT_EQ(opened, document);
    expectCadError(document.invoke(QStringLiteral("Open"), {cad.path(QStringLiteral("fehlt.dwg"))}),
                   "nicht gefunden");
}

TEST(CadHostFailures, InjectedFailuresReachTheClientAsTheRetryRuleSeesThem) {
    {
        // Only GetVariable calls count toward the two failures. Fetching ActiveDocument is
        // answered, and the third GetVariable gets the real value.
        StandIn cad(Release::R15, {{"TESSARIN_CADHOST_FAIL_CALLS", QStringLiteral("2:GetVariable")}});
        const AutomationObject document = cad.object(cad.app, QStringLiteral("ActiveDocument"));
        for (int i = 0; i < 2; ++i)
            expectCadError(document.invoke(QStringLiteral("GetVariable"), {QStringLiteral("ACADVER")}),
                           "Injizierter Fehler");
        EXPECT_EQ(valueOf(document.invoke(QStringLiteral("GetVariable"), {QStringLiteral("ACADVER")})),
                  QVariant(QStringLiteral("15.0")));
        EXPECT_TRUE(cad.journal().contains(QStringLiteral("FAIL Document.GetVariable fail")));
    }
    {
        // Busy long enough for the first call to come in its time on a busy
        // machine; rejected until it is over, then answered.
        StandIn cad(Release::R15, {{"TESSARIN_CADHOST_BUSY", QStringLiteral("2")}});
        // The first call falls inside the busy span and is rejected with that code.
        ipc::AutomationResult answer = cad.app.get(QStringLiteral("Caption"));
        EXPECT_TRUE(answer.error.isClientError());
        EXPECT_EQ(answer.error.code(), std::int32_t(0x80010001));
        // The test retries while the same rejection code comes back. Any other outcome ends the
        // loop and must be success.
        while (!answer.ok() && answer.error.code() == std::int32_t(0x80010001)) {
            spin(50);
            answer = cad.app.get(QStringLiteral("Caption"));
        }
        EXPECT_TRUE(answer.ok()) << answer.error.description().toStdString();
    }
    {
        StandIn cad(Release::R15, {{"TESSARIN_CADHOST_EXIT_IN_CALL", QStringLiteral("1:SendCommand")}});
        const AutomationObject document = cad.object(cad.app, QStringLiteral("ActiveDocument"));
        const ipc::AutomationResult gone =
            document.invoke(QStringLiteral("SendCommand"), {QStringLiteral("vk ")});
        EXPECT_TRUE(gone.error.isClientError());
        EXPECT_EQ(gone.error.code(), AutomationError::Disconnected);
        EXPECT_TRUE(cad.journal().contains(QStringLiteral("FAIL Document.SendCommand exit")));
        cad.app = {};
    }
}

// A script with a step that failed ends the player with a status that says
// so, and each failed step is named on standard error; the steps after it
// are played all the same.
TEST(CadHostScriptPlayer, AFailedStepEndsThePlayerWithOneAndIsNamed) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString script = folder.filePath(QStringLiteral("modul.txt"));
    const QString journal = folder.filePath(QStringLiteral("journal.txt"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("# Das Modul fragt nach dem System\n"
                   "request NIRGENDS SYSTEM SYS-PFAD\n"
                   "\n"
                   "call APPLICATIONWINDOW.ACTIVEDOCUMENT.WRITEDB 01000 Wald 1 OBJ1\n");
    }
    const auto run = tessarin::testing::runProgram(
        QStringLiteral("tessarin-cadhost"),
        {QStringLiteral("--play"), script, QStringLiteral("--journal"), journal});
    // Exit status 1 means at least one step failed. The step after the failed request was still
    // played, as the second message shows.
    EXPECT_EQ(run.exitCode, 1);
    // Qt may say something of its own there too.
    const QStringList failed =
        run.err.split(QLatin1Char('\n')).filter(QRegularExpression(QStringLiteral("^tessarin-cadhost: ")));
    ASSERT_EQ(failed.size(), 2) << run.err.toStdString();
    // The request fails because no DDE service of that name answers. The message gives the step as
    // written, then an arrow and the reason.
    EXPECT_TRUE(failed.at(0).startsWith(QStringLiteral("tessarin-cadhost: Schritt in Zeile 2 fehlgeschlagen: "
                                                       "request NIRGENDS SYSTEM SYS-PFAD -> Der DDE-Dienst")))
        << failed.at(0).toStdString();
    EXPECT_TRUE(failed.at(1).startsWith(
        QStringLiteral("tessarin-cadhost: Schritt in Zeile 4 fehlgeschlagen: call "
                       "APPLICATIONWINDOW.ACTIVEDOCUMENT.WRITEDB 01000 Wald 1 OBJ1 -> ")))
        << failed.at(1).toStdString();

    const auto unreadable =
        tessarin::testing::runProgram(QStringLiteral("tessarin-cadhost"),
                                      {QStringLiteral("--play"), folder.filePath(QStringLiteral("fehlt.txt")),
                                       QStringLiteral("--journal"), journal});
    // A script that cannot be found also ends with status 1 and names its path.
    EXPECT_EQ(unreadable.exitCode, 1);
    EXPECT_TRUE(unreadable.err.contains(QStringLiteral("tessarin-cadhost: Das Skript ") +
                                        folder.filePath(QStringLiteral("fehlt.txt")) +
                                        QStringLiteral(" wurde nicht gefunden\n")))
        << unreadable.err.toStdString();
}

// A person who asks the stand-in how it is started gets its options; a
// wrong command line names what was wrong, then the options.
TEST(CadHostCommandLine, HelpPrintsTheOptionsAndAWrongOptionIsNamed) {
    const auto help =
        tessarin::testing::runProgram(QStringLiteral("tessarin-cadhost"), {QStringLiteral("--help")});
    // Help goes to standard output with status 0, and each of the five options is named.
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Aufruf: tessarin-cadhost"))) << help.out.toStdString();
    for (const char* option : {"--register", "--release", "--journal", "--play", "--clsid"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;

    const auto wrong =
        tessarin::testing::runProgram(QStringLiteral("tessarin-cadhost"), {QStringLiteral("--hilfe")});
    // An unknown option gives status 2. The option is named first on standard error, followed by
    // the usage text, and nothing goes to standard output.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.startsWith(QStringLiteral("Unbekannte Angabe: --hilfe\nAufruf: tessarin-cadhost")))
        << wrong.err.toStdString();
    EXPECT_TRUE(wrong.out.isEmpty());
}
