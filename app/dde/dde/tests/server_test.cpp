#include "base/project_key.h"
#include "dde/explorer_slot.h"
#include "dde/vkrx_dde_server.h"
#include "dde_test_fixture.h"
#include "fake_main_window.h"
#include "support/table_letters.h"
#include "support/test_files.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

using namespace tessarin;
using namespace tessarin::dde::testing;

namespace {

class ServerTest : public DdeTest {
protected:
    // One transaction through the command-line client, in another process,
    // while this one serves.
    QString client(const QStringList& arguments, int expectedExit = 0) {
        const tessarin::testing::ProgramRun run = tessarin::testing::runServing(
            tessarin::testing::binPath("tessarin-dde"), QStringList{conversationService} + arguments);
        EXPECT_EQ(run.exitCode, expectedExit) << arguments.join(' ').toStdString() << run.err.toStdString();
        return run.out.chopped(arguments.at(1) == "request" && !run.out.isEmpty() ? 1 : 0);
    }
    QString request(const QString& topic, const QString& item) { return client({topic, "request", item}); }
    void execute(const QString& topic, const QString& command) { client({topic, "execute", command}); }
    void refused(const QString& topic, const QString& command) { client({topic, "execute", command}, 1); }

    // The project table with one project whose attribute folder is "SACHDAT".
    void makeProject(const QString& name) {
        QDir(dir.path()).mkpath(QStringLiteral("SACHDAT"));
        makeTable(QStringLiteral("PROJEKTE.DBF"), {{"NAME", "C", 40, 0}, {"S_PFAD", "C", 120, 0}},
                  {{name, path(QStringLiteral("SACHDAT")) + u'/'}}, QStringLiteral("DBFNTX"));
    }

    // The service with its topics, for `owner` with the project "Nordring"
    // open; nullptr when the name could not be registered.
    std::unique_ptr<dde::VKRX_DDESERVER> serveOpenProject(tessarin::base::testing::FakeMainWindow& owner) {
        owner.activeProject = QStringLiteral("Nordring");
        makeProject(QStringLiteral("Nordring"));
        auto server = std::make_unique<dde::VKRX_DDESERVER>(conversationService, &owner);
        if (!server->isRegistered())
            return nullptr;
        server->INITTOPICS();
        return server;
    }

    // A name of this test program's own: the real program's test serves
    // "VKRX" on the same bus at the same time, and so do other runs of these
    // tests.
    static QString ownName(const QString& name) {
        return name + u'-' + QString::number(QCoreApplication::applicationPid());
    }

    // Each test serves a name of its own.
    QString conversationService = ownName(QStringLiteral("VKRX-Gespraech"));
};

} // namespace

TEST_F(ServerTest, TopicsComeWithInitTopicsAndFollowTheProfile) {
    QWidget owner;
    // Started from another folder: the log is the program folder's.
    QTemporaryDir elsewhere;
    QDir::setCurrent(elsewhere.path());
    auto* server = new dde::VKRX_DDESERVER(ownName(QStringLiteral("VKRX-Test")), &owner);
    EXPECT_EQ(server->OWNER(), &owner);
    EXPECT_TRUE(server->topics().isEmpty());
    ASSERT_NE(server->explorer(), nullptr);
    EXPECT_FALSE(server->explorer()->isVisible());
    EXPECT_TRUE(QFile::exists(path("arc2vkrx.log")));
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    server->INITTOPICS(QStringLiteral("SYSTEM LAYERGRUPPEN"));
    EXPECT_EQ(server->topics().size(), 2);
    server->INITTOPICS();
    EXPECT_EQ(server->topics().size(), 8);
    EXPECT_EQ(server->DATAREQUEST("festsetzung", "code_nr"), "01000");
    EXPECT_EQ(server->DATAREQUEST("FESTSETZUNG", "UNLISTED"), "");
    EXPECT_EQ(server->DATAREQUEST("NOTOPIC", "CODE_NR"), "");
    EXPECT_EQ(server->DATAREQUEST("FESTSETZUNG", "TYPUS"), "Wohnbaufläche") << "leading blanks removed";
    EXPECT_FALSE(server->DATAUPDATE("FESTSETZUNG", "CODE_NR", "99999"));

    // Another profile becomes current: its fields and records answer.
    makeTable(QStringLiteral("EIGEN.DBF"), {{"CODE_NR", "C", 5, 0}, {"FARBE", "N", 3, 0}}, {{"05000", 7}});
    makeProfiles({{1, "Standard", "DODIRID"}, {2, "Eigen", "EIGEN"}});
    tessarin::utility::IniFileSpec(path("Kardune.INI")).WriteString("System", "Profil", "Eigen");
    server->UPDATESERVER();
    EXPECT_EQ(server->DATAREQUEST("FESTSETZUNG", "FARBE"), "7");
    EXPECT_EQ(server->DATAREQUEST("FESTSETZUNG", "TYPUS"), "") << "no longer an item";
    EXPECT_EQ(server->explorer()->catalogue(), server->catalogue());

    server->explorer()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    server->KILLFSPOPUP();
    EXPECT_EQ(server->DATAREQUEST("FESTSETZUNG", "POPUPVISIBLE"), "0");
    server->DESTROY();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ServerTest, ConversationOverTheBus) {
    tessarin::base::testing::FakeMainWindow owner;
    const std::unique_ptr<dde::VKRX_DDESERVER> server = serveOpenProject(owner);
    ASSERT_NE(server, nullptr);

    EXPECT_EQ(request("SYSTEM", "aktives-projekt"), "Nordring");
    execute("FESTSETZUNG", "01010");
    EXPECT_EQ(request("FESTSETZUNG", "TYPUS"), "Kleinsiedlung");

    execute("LAYERGRUPPEN", "OPEN");
    execute("LAYERGRUPPEN", "INIT_GRUPPE|GRENZEN");
    QStringList layers;
    for (QString layer = request("LAYERGRUPPEN", "LAYERNAME"); !layer.isEmpty();
         layer = request("LAYERGRUPPEN", "LAYERNAME")) {
        layers << layer;
        execute("LAYERGRUPPEN", "SKIP_LAYER");
    }
    execute("LAYERGRUPPEN", "CLOSE");
    EXPECT_EQ(layers, (QStringList{"GR_AUSSEN", "GR_MITTE"}));

    for (const char* command : {"NEWFILE|LAYER", "NEWFIELD|NAME|C|50|0", "CREATE"})
        execute("SACHDATEN", command);
    for (const QString& layer : layers) {
        execute("SACHDATEN", "APPEND");
        execute("SACHDATEN", "NAME|" + layer);
    }
    execute("SACHDATEN", "OPEN|LAYER"); // the table is let go
    EXPECT_EQ(rowsOf("SACHDAT/LAYER.DBF"), (QList<QStringList>{{"GR_AUSSEN"}, {"GR_MITTE"}}));
    EXPECT_TRUE(messages->boxes().isEmpty());
}

// A client must not replace the settings or the system's tables: without an
// open project there is no folder for attribute tables, and with one only
// attribute tables of its folder are replaced.
TEST_F(ServerTest, AttributeTablesReplaceNothingButAttributeTables) {
    conversationService = ownName(QStringLiteral("VKRX-Sachdaten"));
    tessarin::base::testing::FakeMainWindow owner;
    dde::VKRX_DDESERVER server(conversationService, &owner);
    ASSERT_TRUE(server.isRegistered());
    server.INITTOPICS();
    tessarin::utility::IniFileSpec(path("Kardune.INI")).WriteString("System", "Profil", "Standard");
    makeTable(QStringLiteral("FlBil.DBF"), {{"NAME", "C", 10, 0}}, {{"Bilanz"}}, QStringLiteral("DBFNTX"));
    const QByteArray settings = tessarin::testing::readBytes(path("Kardune.INI"));
    const QByteArray balance = tessarin::testing::readBytes(path("FlBil.DBF"));

    for (const char* name : {"Kardune.INI", "FlBil", "FlBil.DBF", "NEU"}) {
        refused("SACHDATEN", QStringLiteral("NEWFILE|") + name);
        execute("SACHDATEN", "NEWFIELD|NAME|C|50|0");
        refused("SACHDATEN", "CREATE");
    }
    refused("SACHDATEN", "OPEN|FlBil");
    EXPECT_EQ(tessarin::testing::readBytes(path("Kardune.INI")), settings);
    EXPECT_EQ(tessarin::testing::readBytes(path("FlBil.DBF")), balance);
    EXPECT_FALSE(exists("NEU.DBF"));

    owner.activeProject = QStringLiteral("Nordring");
    makeProject(QStringLiteral("Nordring"));
    tessarin::testing::writeBytes(path("SACHDAT/Kardune.INI"), "[System]\r\n");
    tessarin::testing::writeBytes(path("SACHDAT/NOTIZ.DBF"), "Text");
    refused("SACHDATEN", "NEWFILE|Kardune.INI");
    refused("SACHDATEN", "CREATE");
    execute("SACHDATEN", "NEWFILE|NOTIZ");
    execute("SACHDATEN", "NEWFIELD|NAME|C|50|0");
    refused("SACHDATEN", "CREATE");
    EXPECT_EQ(tessarin::testing::readBytes(path("SACHDAT/Kardune.INI")), "[System]\r\n");
    EXPECT_EQ(tessarin::testing::readBytes(path("SACHDAT/NOTIZ.DBF")), "Text");
    for (int round = 0; round < 2; ++round) {
        execute("SACHDATEN", "NEWFILE|Neu");
        execute("SACHDATEN", "NEWFIELD|NAME|C|50|0");
        execute("SACHDATEN", "CREATE");
        execute("SACHDATEN", "APPEND");
        execute("SACHDATEN", "NAME|Zeile");
    }
    execute("SACHDATEN", "OPEN|NEU");
    EXPECT_EQ(rowsOf("SACHDAT/Neu.DBF"), (QList<QStringList>{{"Zeile"}}));
    EXPECT_EQ(tessarin::testing::readBytes(path("Kardune.INI")), settings);
}

// An attribute table holds Windows-1252: a value holding a character it
// cannot store gets the failure answer and a line in the log naming the
// character, and the table stays as it was; Windows-1252 letters are stored.
TEST_F(ServerTest, AValueTheAttributeTableCannotStoreIsRefusedOverTheBus) {
    conversationService = ownName(QStringLiteral("VKRX-Zeichen"));
    tessarin::base::testing::FakeMainWindow owner;
    const std::unique_ptr<dde::VKRX_DDESERVER> server = serveOpenProject(owner);
    ASSERT_NE(server, nullptr);
    for (const char* command : {"NEWFILE|Orte", "NEWFIELD|NAME|C|50|0", "CREATE", "APPEND", "NAME|Nord"})
        execute("SACHDATEN", command);
    const QByteArray table = tessarin::testing::readBytes(path("SACHDAT/Orte.DBF"));
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        SCOPED_TRACE(c.text);
        refused("SACHDATEN", QStringLiteral("NAME|") + QString::fromUtf8(c.text));
        EXPECT_TRUE(logText().contains(
            QString::fromStdString("Sachdaten: Feld NAME nicht geschrieben: " +
                                   tessarin::testing::refusalOf("Der Wert für das Feld NAME", c, "?"))))
            << logText().right(400).toStdString();
        EXPECT_EQ(tessarin::testing::readBytes(path("SACHDAT/Orte.DBF")), table);
    }
    QStringList written;
    for (const auto& c : tessarin::testing::kStorableTexts) {
        execute("SACHDATEN", "APPEND");
        execute("SACHDATEN", QStringLiteral("NAME|") + QString::fromUtf8(c.text));
        written << QString::fromUtf8(c.text);
    }
    execute("SACHDATEN", "OPEN|Orte"); // the table is let go
    QList<QStringList> rows{{QStringLiteral("Nord")}};
    for (const QString& text : written)
        rows << QStringList{text};
    EXPECT_EQ(rowsOf("SACHDAT/Orte.DBF"), rows);
    EXPECT_TRUE(messages->boxes().isEmpty());
}

// A symbolic link in the attribute folder may lead anywhere, here to the
// project table: OPEN does not write through it, and CREATE does not
// replace what it leads to.
TEST_F(ServerTest, ALinkInTheAttributeFolderIsNeitherOpenedNorReplaced) {
    conversationService = ownName(QStringLiteral("VKRX-Verweis"));
    tessarin::base::testing::FakeMainWindow owner;
    const std::unique_ptr<dde::VKRX_DDESERVER> server = serveOpenProject(owner);
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(QFile::link(path("PROJEKTE.DBF"), path("SACHDAT/LNK.DBF")));
    const QByteArray projects = tessarin::testing::readBytes(path("PROJEKTE.DBF"));

    for (const char* name : {"LNK", "lnk.dbf"}) {
        refused("SACHDATEN", QStringLiteral("OPEN|") + name);
        execute("SACHDATEN", "NAME|HACKED"); // no table: ignored
        execute("SACHDATEN", "APPEND");
        execute("SACHDATEN", QStringLiteral("NEWFILE|") + name);
        execute("SACHDATEN", "NEWFIELD|NAME|C|40|0");
        refused("SACHDATEN", "CREATE");
    }
    EXPECT_EQ(tessarin::testing::readBytes(path("PROJEKTE.DBF")), projects);
    EXPECT_TRUE(QFileInfo(path("SACHDAT/LNK.DBF")).isSymLink());
    EXPECT_EQ(QDir(path("SACHDAT")).entryList(QDir::Files | QDir::System), QStringList{"LNK.DBF"});
    EXPECT_TRUE(logText().contains("keine Sachdatentabelle, wird nicht geöffnet"));
    EXPECT_TRUE(logText().contains("keine Sachdatentabelle, wird nicht ersetzt"));
}

// The CAD-side module as the stand-in plays it: it walks a layer group and
// writes each layer it reads into an attribute table it creates, then opens
// the table again for one more row.
TEST_F(ServerTest, TheModuleWalksALayerGroupIntoAnAttributeTable) {
    tessarin::base::testing::FakeMainWindow owner;
    owner.activeProject = QStringLiteral("Nordring");
    makeProject(QStringLiteral("Nordring"));
    const QString service = ownName(QStringLiteral("VKRX-Modul"));
    dde::VKRX_DDESERVER server(service, &owner);
    ASSERT_TRUE(server.isRegistered());
    server.INITTOPICS();
    const QString script = path("walk.txt");
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write(QString::fromUtf8(R"(# the layers of a group into a new attribute table
execute VKRX-Modul SACHDATEN "NEWFILE|LAYER"
execute VKRX-Modul SACHDATEN "NEWFIELD|NAME|C|50|0"
execute VKRX-Modul SACHDATEN CREATE
execute VKRX-Modul LAYERGRUPPEN OPEN
execute VKRX-Modul LAYERGRUPPEN "INIT_GRUPPE|grenzen"
request VKRX-Modul LAYERGRUPPEN LAYERNAME -> LAYER
execute VKRX-Modul SACHDATEN APPEND
execute VKRX-Modul SACHDATEN "NAME|$LAYER"
execute VKRX-Modul LAYERGRUPPEN SKIP_LAYER
request VKRX-Modul LAYERGRUPPEN LAYERNAME -> LAYER
execute VKRX-Modul SACHDATEN APPEND
execute VKRX-Modul SACHDATEN "NAME|$LAYER"
execute VKRX-Modul LAYERGRUPPEN SKIP_LAYER
request VKRX-Modul LAYERGRUPPEN LAYERNAME
execute VKRX-Modul LAYERGRUPPEN CLOSE
execute VKRX-Modul SACHDATEN "OPEN|layer"
execute VKRX-Modul SACHDATEN APPEND
execute VKRX-Modul SACHDATEN "name|Nachtrag"
execute VKRX-Modul SACHDATEN "OPEN|LAYER"
)")
                       .replace(QStringLiteral("VKRX-Modul"), service)
                       .toUtf8());
    }
    const tessarin::testing::ProgramRun module = tessarin::testing::runServing(
        tessarin::testing::binPath("tessarin-cadhost"), {"--play", script, "--journal", path("journal.txt")});
    EXPECT_EQ(module.exitCode, 0) << module.err.toStdString();

    QFile journal(path("journal.txt"));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(journal.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines.filter(" -> FEHLER"), QStringList());
    EXPECT_EQ(lines.filter("LAYERNAME"),
              (QStringList{"PLAY request " + service + " LAYERGRUPPEN LAYERNAME -> LAYER -> \"GR_AUSSEN\"",
                           "PLAY request " + service + " LAYERGRUPPEN LAYERNAME -> LAYER -> \"GR_MITTE\"",
                           "PLAY request " + service + " LAYERGRUPPEN LAYERNAME -> \"\""}));
    EXPECT_EQ(rowsOf("SACHDAT/LAYER.DBF"), (QList<QStringList>{{"GR_AUSSEN"}, {"GR_MITTE"}, {"Nachtrag"}}));
    EXPECT_TRUE(messages->boxes().isEmpty());
}

// The attribute tables go into the folder of the project whose open window
// holds the active project's key, known by its record whatever it is named
// now. Of two projects of one key in a table from before keys were kept
// apart (both active as "Oeko-Quartier"): the open one, and none while
// neither is open. Of a project renamed by another workstation while its
// window here kept "Nord Feld", and a new "Nord Feld" made there: the one
// whose window is open, the new one only once that window is gone.
TEST_F(ServerTest, TheProjectOfTheOpenWindowTakesTheAttributeTables) {
    tessarin::base::testing::FakeMainWindow owner;
    const QStringList folders{"OE", "UML", "WEST", "NEU"};
    for (const QString& folder : folders)
        QDir(dir.path()).mkpath(folder);
    makeTable(QStringLiteral("PROJEKTE.DBF"), {{"NAME", "C", 40, 0}, {"S_PFAD", "C", 120, 0}},
              {{QStringLiteral("Oeko-Quartier"), path(QStringLiteral("OE/"))},
               {QStringLiteral("Öko-Quartier"), path(QStringLiteral("UML/"))},
               {QStringLiteral("Nordfeld West"), path(QStringLiteral("WEST/"))},
               {QStringLiteral("Nord Feld"), path(QStringLiteral("NEU/"))}},
              QStringLiteral("DBFNTX"));
    dde::VKRX_DDESERVER server(ownName(QStringLiteral("VKRX-Schluessel")), &owner);
    ASSERT_TRUE(server.isRegistered());
    server.INITTOPICS();
    const struct {
        const char* active;
        long openRecord;   // of the window that holds the active key, 0 for none
        const char* table; // where it is made; a bare name where none is
    } cases[] = {
        {"Oeko-Quartier", 2, "UML/ERSTE.DBF"}, {"Oeko-Quartier", 1, "OE/ZWEITE.DBF"},
        {"Oeko-Quartier", 0, "DRITTE"},        {"Nord_Feld", 3, "WEST/VIERTE.DBF"},
        {"Nord_Feld", 0, "NEU/FUENFTE.DBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.active) + " " + std::to_string(c.openRecord));
        const QString table = QString::fromUtf8(c.table);
        owner.activeProject = QString::fromUtf8(c.active);
        owner.openRecords.clear();
        if (c.openRecord > 0)
            owner.openRecords.insert(tessarin::base::projectKey(owner.activeProject), c.openRecord);
        const bool made =
            server.EXECUTEREQUEST("SACHDATEN", "NEWFILE|" + table.section(u'/', -1).section(u'.', 0, 0)) &&
            server.EXECUTEREQUEST("SACHDATEN", "NEWFIELD|NAME|C|40|0") &&
            server.EXECUTEREQUEST("SACHDATEN", "CREATE");
        EXPECT_EQ(made, table.contains(u'/'));
    }
    QStringList written;
    for (const QString& folder : folders)
        for (const QString& file : QDir(path(folder)).entryList({"*.DBF"}, QDir::Files))
            written << folder + u'/' + file;
    EXPECT_EQ(written, (QStringList{"OE/ZWEITE.DBF", "UML/ERSTE.DBF", "WEST/VIERTE.DBF", "NEU/FUENFTE.DBF"}));
}
