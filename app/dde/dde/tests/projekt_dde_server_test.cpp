#include "balance_tables/fl_server.h"
#include "base/init_globals.h"
#include "catalogue_fixture.h"
#include "core/cp1252.h"
#include "core/open_file_table.h"
#include "dde/project_dde_owner.h"
#include "dde/project_service_name.h"
#include "dde/projekt_dde_server.h"
#include "ipc/bus_names.h"
#include "ipc/dde_client.h"
#include "support/captured_messages.h"
#include "support/table_letters.h"
#include "support/test_files.h"
#include "support/test_process.h"
#include "utility/log_file.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>

#include <QHash>

using tessarin::harrowin::dbGeneralDBServer;
using namespace tessarin;

namespace {

class ProjectRecord : public dde::ProjectDdeOwner {
public:
    QString projectField(const QString& name) const override { return fields.value(name); }
    QHash<QString, QString> fields;
};

class ProjektDdeTest : public catalogue::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        project.fields = {{"NAME", "Bebauungsplan Nord"}, {"Z_PFAD", "/p/ZEICHN/"},
                          {"R_PFAD", "/p/RASTER/"},       {"S_PFAD", " " + dir.path() + " "},
                          {"T_PFAD", "/p/TEXTE/"},        {"K_PFAD", "/p/TABELLEN/"},
                          {"M_PFAD", "/p/MEDIEN/"}};
        // Tests of this program run side by side on one bus: a name each.
        server = std::make_unique<dde::PROJEKTDDESERVER>("BEBAUUNGSPLAN NORD " + pid(), project);
    }
    void TearDown() override {
        server.reset();
        CatalogueTest::TearDown();
    }
    static QString pid() { return QString::number(QCoreApplication::applicationPid()); }
    void execute(const QString& command) { server->EXECUTEREQUEST("flaechen", command); }
    // The command sent by the command-line client in another process, while
    // this one serves: its exit status, 1 for the failure answer.
    int executeOverTheBus(const QString& command) {
        return tessarin::testing::runServing(tessarin::testing::binPath("tessarin-dde"),
                                             {server->service(), "FLAECHEN", "execute", command})
            .exitCode;
    }
    // The table FL_PLAN1 and its index as they lie in the folder.
    QList<QByteArray> planFiles() const {
        return QList<QByteArray>{tessarin::testing::readBytes(path("FL_PLAN1.DBF")),
                                 tessarin::testing::readBytes(path("FL_PLAN1.CDX"))};
    }
    // The program's log, once a test has it written to "programm.log".
    QString programLog() const {
        return QString::fromStdString(
            fromCp1252(tessarin::testing::readBytes(path("programm.log")).toStdString()));
    }
    QString request(const QString& item) { return server->DATAREQUEST("FLAECHEN", item); }
    QStringList captions() const {
        QStringList result;
        for (const auto& box : messages->boxes())
            result << box.caption + ": " + box.text;
        return result;
    }

    ProjectRecord project;
    std::unique_ptr<dde::PROJEKTDDESERVER> server;
};

} // namespace

TEST(ProjectServiceName, UmlautsSharpSAndBlanksAreSpelledOutTheRestStays) {
    const std::pair<QString, QString> cases[] = {
        {"BEBAUUNGSPLAN NORD", "BEBAUUNGSPLAN_NORD"},
        {"Größe Übersee", "Groesse_Uebersee"},
        {"ÄÖÜäöüß", "AeOeUeaeoeuess"},
        {" a  b ", "_a__b_"},
        {"1. Änderung-B/2", "1._Aenderung-B/2"},
        {"é", "é"},
    };
    for (const auto& [name, service] : cases)
        EXPECT_EQ(dde::projectServiceName(name), service) << name.toStdString();
    // The bus escapes what its names cannot hold; a digit may not lead.
    EXPECT_EQ(ipc::ddeBusName(dde::projectServiceName("1. Änderung")), "org.tessarin.dde._31_2E_5FAENDERUNG");
}

// Escaping "_" and "." to three characters each once took a bus name past
// the bus's limit from about 185 characters of project name: the CAD side
// then reached the project by its key no more.
TEST_F(ProjektDdeTest, ALongNameIsReachedByItsKeyOverTheBus) {
    const QString names[] = {
        QStringLiteral("Bebauungsplan Nord %1 ").arg(pid()).leftJustified(201, u'x'),
        QStringLiteral("%1 ").arg(pid()) + QStringLiteral("Nord_Feld. ").repeated(22),
    };
    int plan = 0;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString table = QStringLiteral("PLAN%1").arg(++plan);
        dde::PROJEKTDDESERVER longNamed(name, project);
        ASSERT_TRUE(longNamed.isRegistered());
        ipc::DdeClient client;
        ASSERT_TRUE(client.connectTo(dde::projectServiceName(name), QStringLiteral("SYSTEM")))
            << client.errorText().toStdString();
        EXPECT_EQ(client.request(QStringLiteral("S_PFAD")), dir.path());
        ASSERT_TRUE(client.connectTo(dde::projectServiceName(name), QStringLiteral("FLAECHEN")));
        EXPECT_TRUE(client.execute(QStringLiteral("INIT|%1|2|fl").arg(table)));
        EXPECT_TRUE(exists("FL_" + table + ".DBF"));
        client.execute(QStringLiteral("CLOSE"));
    }
}

TEST_F(ProjektDdeTest, SystemAnswersTheProjectFoldersTrimmed) {
    EXPECT_TRUE(server->isRegistered());
    EXPECT_EQ(server->service(), "BEBAUUNGSPLAN_NORD_" + pid());
    EXPECT_EQ(server->PMDDENAME(), "Bebauungsplan Nord");
    EXPECT_EQ(server->DATAREQUEST("system", "z_pfad"), "/p/ZEICHN/");
    EXPECT_EQ(server->DATAREQUEST("SYSTEM", "S_PFAD"), dir.path());
    EXPECT_EQ(server->DATAREQUEST("SYSTEM", "NAME"), "") << "not an item of SYSTEM";
    EXPECT_EQ(server->DATAREQUEST("LINK", "System"), "");
    EXPECT_EQ(server->DATAREQUEST("FLAECHEN", "SATZ"), "") << "no table yet";
    EXPECT_FALSE(server->DATAUPDATE("SYSTEM", "Z_PFAD", "/x/"));
}

TEST_F(ProjektDdeTest, AMeasuringSessionThenAWalkToTheEndOfTheTable) {
    execute("INIT|PLAN1|2|fl");
    ASSERT_TRUE(exists("FL_PLAN1.DBF"));
    ASSERT_NE(server->balanceTable(), nullptr);
    const char* writes[] = {
        "WRITE|01020|Wald|1000|2F3", "WRITE|01000|Wohnbaufläche|20.25|A1", "WRITE|01020|Wald|1250.5|2f3",
        "WRITE|01020|Wald|7|B7",     "WRITE|03000|Gemeinbedarf|abc|C9",    "WRITE|01000|Wohnbaufläche|5|A2",
    };
    for (const char* write : writes)
        execute(write);
    execute("CLOSE");
    EXPECT_EQ(server->balanceTable(), nullptr);
    EXPECT_EQ(request("SATZ"), "");

    execute("GOTOP"); // opens the current file again
    ASSERT_NE(server->balanceTable(), nullptr);
    QStringList walked;
    for (QString record = request("SATZ"); !record.startsWith('|'); record = request("SATZ")) {
        walked << record;
        execute("SKIP");
    }
    EXPECT_EQ(walked,
              (QStringList{"01000|Wohnbaufläche|20.25|A1", "01000|Wohnbaufläche|5.00|A2",
                           "01020|Wald|1250.50|2f3", "01020|Wald|7.00|B7", "03000|Gemeinbedarf|0.00|C9"}));
    EXPECT_EQ(request("SATZ"), "||0.00|");
    EXPECT_EQ(request("FLAECHE"), "0.00");
    EXPECT_EQ(request("CODE_NR"), "");
    EXPECT_EQ(request("BEZEICHNUNG"), "");
    EXPECT_EQ(request("OBJEKT_ID"), "");

    execute("GOTOP");
    QStringList codes;
    for (int i = 0; i < 5; ++i) {
        codes << request("CODE_NR");
        execute("NEXT_CODE");
    }
    EXPECT_EQ(codes, (QStringList{"01000", "01020", "03000", "", ""})) << "NEXT_CODE at the end does nothing";
    EXPECT_TRUE(messages->boxes().isEmpty()) << captions().join('\n').toStdString();
}

TEST_F(ProjektDdeTest, OpenFindsTheFileWithoutRegardToCaseAndAMissingOneKeepsTheTable) {
    execute("INIT|PLAN1|2|FL");
    execute("WRITE|01020|Wald|1250.5|2F3");
    execute("INIT|plan2|0|li");
    ASSERT_TRUE(exists("LI_plan2.DBF"));
    execute("OPEN|PLAN1|fl");
    EXPECT_EQ(request("SATZ"), "01020|Wald|1250.50|2F3");
    EXPECT_FALSE(OpenFileTable::isInUse(path("LI_plan2.DBF").toStdString())) << "the table before is let go";

    execute("OPEN|NIX|fl");
    EXPECT_EQ(captions(), QStringList{"Achtung: Datei fl_NIX nicht gefunden!"});
    EXPECT_EQ(request("OBJEKT_ID"), "2F3") << "the table in use stays";
    execute("CLOSE");
    execute("GOTOP");
    EXPECT_EQ(request("OBJEKT_ID"), "2F3") << "and so does the current file";
}

TEST_F(ProjektDdeTest, RefusedNamesKindsAndDecimalsChangeNothing) {
    execute("INIT|PLAN1|2|FL");
    execute("WRITE|01020|Wald|1|2F3");
    balance_tables::FLSERVER* table = server->balanceTable();
    const char* refused[] = {"OPEN|../PLAN1|FL", "OPEN|PLAN1|XX",    "INIT|a/b|2|FL", "INIT|PLAN1|2|F*",
                             "INIT|PLAN1|10|FL", "INIT|PLAN1|-1|FL", "INIT||2|FL"};
    for (const char* command : refused) {
        messages->clear();
        execute(command);
        QCoreApplication::processEvents(); // a refusal's box comes after the answer
        EXPECT_EQ(messages->boxes().size(), 1) << command;
        EXPECT_EQ(server->balanceTable(), table) << command;
    }
    EXPECT_EQ(request("OBJEKT_ID"), "2F3");
    EXPECT_EQ(QDir(dir.path()).entryList({"*_*.DBF"}, QDir::Files), QStringList{"FL_PLAN1.DBF"});
}

// An INIT whose name is too long for the files a creation makes answers
// failure over the bus and makes nothing; the box that names the length
// and the limit comes after the answer, and fits the screen: the name is
// not in it.
TEST_F(ProjektDdeTest, AnInitNameTooLongForAFileNameIsRefusedAndItsBoxComesAfterTheAnswer) {
    execute("INIT|PLAN1|2|FL");
    execute("WRITE|01020|Wald|1|2F3");
    balance_tables::FLSERVER* table = server->balanceTable();
    const struct {
        QString name;
        const char* refusal;
    } cases[] = {
        {QString(250, u'p'), "Der Name der Bilanztabelle ist 250 Zeichen lang; im Dateinamen ist Platz für "
                             "höchstens 236 Zeichen."},
        {QString(237, u'p'), "Der Name der Bilanztabelle ist 237 Zeichen lang; im Dateinamen ist Platz für "
                             "höchstens 236 Zeichen."},
        {QString(119, u'ä'),
         "Der Name der Bilanztabelle ist 119 Zeichen lang und braucht im Dateinamen 238 Byte (ein Umlaut "
         "oder Sonderzeichen braucht dort zwei oder drei); Platz ist dort für höchstens 236 Byte."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.left(10).toStdString());
        messages->clear();
        QProcess client;
        bool answeredBeforeTheBox = false;
        messages->whileShown(QStringLiteral("Fehler beim Erzeugen der Sachdatenbank!"),
                             [&] { answeredBeforeTheBox = client.waitForFinished(10000); });
        client.start(tessarin::testing::binPath("tessarin-dde"),
                     {server->service(), "FLAECHEN", "execute", "INIT|" + c.name + "|2|FL"});
        // However long a busy machine takes: the test's time limit bounds the wait.
        while (messages->boxes().isEmpty() && client.state() != QProcess::NotRunning)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // A box that waits behind the answer.
        QCoreApplication::processEvents();
        ASSERT_TRUE(client.state() == QProcess::NotRunning || client.waitForFinished(-1));
        EXPECT_EQ(client.exitCode(), 1);
        EXPECT_TRUE(answeredBeforeTheBox) << "the box held the call";
        EXPECT_EQ(captions(),
                  QStringList{"Fehler beim Erzeugen der Sachdatenbank!: Ich kann die Sachdatenbank nicht "
                              "erzeugen.\r\n" +
                              QString::fromUtf8(c.refusal)});
        EXPECT_EQ(server->balanceTable(), table);
    }
    EXPECT_EQ(request("OBJEKT_ID"), "2F3");
    EXPECT_EQ(QDir(dir.path()).entryList({"*_*.DBF"}, QDir::Files), QStringList{"FL_PLAN1.DBF"});
    execute("INIT|" + QString(236, u'p') + "|2|FL");
    EXPECT_TRUE(exists("FL_" + QString(236, u'p') + ".DBF"));
}

TEST_F(ProjektDdeTest, AnotherInitLetsGoOfTheTableSoItCanBeMadeAgain) {
    execute("INIT|PLAN1|2|FL");
    execute("WRITE|01020|Wald|1|2F3");
    execute("INIT|PLAN1|2|FL");
    EXPECT_TRUE(messages->boxes().isEmpty()) << captions().join('\n').toStdString();
    ASSERT_NE(server->balanceTable(), nullptr);
    EXPECT_EQ(server->balanceTable()->Count(), 0);
}

TEST_F(ProjektDdeTest, AFailedInitIsReportedAndLeavesNoTableToWriteTo) {
    execute("INIT|PLAN1|2|FL");
    execute("WRITE|01020|Wald|1|2F3");
    // Another program holds the table: it cannot be made anew.
    dbGeneralDBServer elsewhere(path("FL_PLAN1.DBF"), true, true, "DBFCDX");
    tessarin::testing::CapturedMessages log("tessarin.app.balances");
    execute("INIT|PLAN1|2|FL");
    EXPECT_EQ(server->balanceTable(), nullptr);
    EXPECT_FALSE(log.messages().filter("INIT").isEmpty()) << log.messages().join('\n').toStdString();
    EXPECT_EQ(request("SATZ"), "");
    execute("GOTOP");
    EXPECT_EQ(request("OBJEKT_ID"), "") << "the old table is not served as the new one";
    execute("WRITE|01020|Wald|1|2F3");
    ASSERT_EQ(messages->boxes().size(), 2);
    EXPECT_EQ(messages->boxes().at(0).caption, "Fehler beim Erzeugen der Sachdatenbank!");
    EXPECT_EQ(captions().at(1), "Write: Datenbank nicht geöffnet!");
    elsewhere.Close();
    EXPECT_EQ(rowsOf("FL_PLAN1.DBF", "DBFCDX").size(), 1) << "the old records are kept";
}

// The CAD side counts an object as balanced when its WRITE is accepted: a
// command that made, opened or wrote nothing answers failure over the bus.
TEST_F(ProjektDdeTest, ACommandThatWroteNothingAnswersFailureOverTheBus) {
    const std::pair<QString, int> commands[] = {
        {"WRITE|01020|Wald|1|2F3", 1}, // no table yet
        {"INIT|../PLAN1|2|FL", 1},
        {"INIT|PLAN1|2|FL", 0},
        {"WRITE|01020|Wald|1000000000000|X1", 1}, // a new record too large for its size field
        {"WRITE|01020|Wald|1250.5|2F3", 0},
        {"WRITE|01020|Wald|1000000000000|2f3", 1}, // and the record there already
        {"OPEN|NIX|FL", 1},
        {"OPEN|PLAN1|XX", 1},
        {"OPEN|plan1|fl", 0},
        {"GOTOP", 0},
    };
    for (const auto& [command, expected] : commands)
        EXPECT_EQ(executeOverTheBus(command), expected) << command.toStdString();
    EXPECT_EQ(request("SATZ"), "01020|Wald|1250.50|2F3");
    execute("CLOSE");
    EXPECT_EQ(rowsOf("FL_PLAN1.DBF", "DBFCDX"),
              (QList<QStringList>{{"01020", "Wald", "1250.5", "0", "0", "0", "2F3"}}));
}

// A balance table holds Windows-1252: a WRITE whose name or object id holds
// a character the table cannot store answers failure over the bus, a line in
// the program's log names the character, and the table and its index stay
// as they were; Windows-1252 letters are written.
TEST_F(ProjektDdeTest, AWriteTheBalanceTableCannotStoreAnswersFailureOverTheBus) {
    base::programState().log = std::make_unique<utility::LogFile>(path(QStringLiteral("programm.log")));
    ASSERT_EQ(executeOverTheBus("INIT|PLAN1|2|FL"), 0);
    ASSERT_EQ(executeOverTheBus("WRITE|01020|Wald|1|2F3"), 0);
    const QList<QByteArray> before = planFiles();
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        for (const QString& command : {"WRITE|01020|" + text + "|1|X1", "WRITE|01020|" + text + "|1|2F3",
                                       "WRITE|01020|Wald|1|" + text}) {
            EXPECT_EQ(executeOverTheBus(command), 1) << command.toStdString();
        }
        EXPECT_EQ(planFiles(), before);
        const QString log = programLog();
        for (const char* subject : {"Die Bezeichnung", "Die Objekt-ID"})
            EXPECT_TRUE(log.contains(QString::fromStdString(tessarin::testing::refusalOf(subject, c, "?"))))
                << subject << log.right(300).toStdString();
    }
    EXPECT_EQ(executeOverTheBus("WRITE|01020|Café € µ|1|2F3"), 0);
    EXPECT_EQ(executeOverTheBus("WRITE|01020|Große Straße 5|2|Ü4"), 0);
    execute("CLOSE");
    base::programState().log.reset();
    EXPECT_EQ(rowsOf("FL_PLAN1.DBF", "DBFCDX"),
              (QList<QStringList>{{"01020", "Café € µ", "1", "0", "0", "0", "2F3"},
                                  {"01020", "Große Straße 5", "2", "0", "0", "0", "Ü4"}}));
}

// A WRITE whose code, name or object id is longer than its field answers
// failure over the bus, a line in the program's log names the field, the
// length and the limit, and nothing is written: two ids that share their
// first ten characters stay two objects instead of overwriting, one after
// the other, the record of the id those ten characters make.
TEST_F(ProjektDdeTest, AWriteLongerThanItsFieldAnswersFailureOverTheBusAndMergesNothing) {
    base::programState().log = std::make_unique<utility::LogFile>(path(QStringLiteral("programm.log")));
    ASSERT_EQ(executeOverTheBus("INIT|PLAN1|2|FL"), 0);
    ASSERT_EQ(executeOverTheBus("WRITE|01020|Wald|1|DDE_OBJ_00"), 0);
    const QList<QByteArray> before = planFiles();
    const struct {
        QString command;
        const char* logged;
    } refused[] = {
        {"WRITE|01020|Wald|2|DDE_OBJ_000001A",
         "Feld OBJ_ID: Die Objekt-ID ist 15 Zeichen lang; das Feld fasst höchstens 10 Zeichen."},
        {"WRITE|01020|Wald|3|DDE_OBJ_000001B",
         "Feld OBJ_ID: Die Objekt-ID ist 15 Zeichen lang; das Feld fasst höchstens 10 Zeichen."},
        {"WRITE|01020|" + QString(300, u'n') + "|4|X1",
         "Feld BEZEICHN: Die Bezeichnung ist 300 Zeichen lang; das Feld fasst höchstens 220 Zeichen."},
        {"WRITE|" + QString(21, u'1') + "|Wald|5|X2",
         "Feld CODE_NR: Der Code ist 21 Zeichen lang; das Feld fasst höchstens 20 Zeichen."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.command.left(40).toStdString());
        EXPECT_EQ(executeOverTheBus(c.command), 1);
        EXPECT_EQ(planFiles(), before);
        const QString log = programLog();
        EXPECT_TRUE(log.trimmed().endsWith(QString::fromUtf8(c.logged))) << log.right(200).toStdString();
    }
    EXPECT_TRUE(messages->boxes().isEmpty()) << captions().join('\n').toStdString();
    // Blanks at the end are the field's own filling.
    EXPECT_EQ(executeOverTheBus("WRITE|01020|Wald|6|DDE_OBJ_01     "), 0);
    execute("CLOSE");
    base::programState().log.reset();
    EXPECT_EQ(rowsOf("FL_PLAN1.DBF", "DBFCDX"),
              (QList<QStringList>{{"01020", "Wald", "1", "0", "0", "0", "DDE_OBJ_00"},
                                  {"01020", "Wald", "6", "0", "0", "0", "DDE_OBJ_01"}}));
}

TEST_F(ProjektDdeTest, DestroyEndsTheServiceAndLetsGoOfItsTable) {
    auto* other = new dde::PROJEKTDDESERVER("Zweites Projekt " + pid(), project);
    ASSERT_TRUE(other->isRegistered());
    other->EXECUTEREQUEST("FLAECHEN", "INIT|PLAN9|2|ME");
    ASSERT_TRUE(OpenFileTable::isInUse(path("ME_PLAN9.DBF").toStdString()));
    QPointer<dde::PROJEKTDDESERVER> watched(other);
    other->DESTROY();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watched.isNull());
    EXPECT_FALSE(OpenFileTable::isInUse(path("ME_PLAN9.DBF").toStdString()));
    EXPECT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(
        ipc::ddeBusName("Zweites_Projekt_" + pid())));
}
