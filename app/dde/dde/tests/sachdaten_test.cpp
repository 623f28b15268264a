/*
 * Tests the topic that creates, opens and fills attribute tables from text commands, which
 * splitCommand turns into parts and run feeds to execute. The topic gets its folder from a lambda
 * over the fixture's folder and writes to a log file in the test directory. Tests check three
 * things: the rows read back with rowsOf once the table held by attributeTableState is closed, the
 * log text, and that refused commands leave files unchanged with no table held.
 */
#include "dde/attribute_table_state.h"
#include "dde/sachdaten_topic.h"
#include "dde_test_fixture.h"
#include "support/test_files.h"
#include "utility/log_file.h"

using tessarin::harrowin::dbGeneralDBServer;
using namespace tessarin;
using namespace tessarin::dde;
using namespace tessarin::dde::testing;
using tessarin::testing::readBytes;
using tessarin::testing::writeBytes;

namespace {

class SachdatenTest : public DdeTest {
protected:
    void SetUp() override {
        DdeTest::SetUp();
        QDir(dir.path()).mkpath("attribute");
        log = std::make_unique<tessarin::utility::LogFile>(path(QStringLiteral("arc2vkrx.log")));
        // The lambda returns folder each time it is called, so a test that clears folder after
        // SetUp still reaches the topic.
        topic = std::make_unique<SachdatenTopic>([this] { return folder; }, *log);
    }
    void TearDown() override {
        // This is the reverse of SetUp: the topic, built with *log, is dropped before the log.
        topic.reset();
        log.reset();
        DdeTest::TearDown();
    }
    // Whether every command was carried out.
    bool run(const QStringList& commands) {
        bool done = true;
        for (const QString& text : commands)
            done = topic->execute(splitCommand(text)) && done;
        return done;
    }
    void defineTable(const QString& file) {
        // The table gets one field each of types C, N (10 wide, 2 decimals), D and L. The result
        // of run is not checked here.
        run({"NEWFILE|" + file, "NEWFIELD|OBJ_ID|C|10|0", "NEWFIELD|flaeche|N|10|2", "NEWFIELD|DATUM|D|8|0",
             "NEWFIELD|GEPRUEFT|L|1|0|", "CREATE"});
    }

    // The trailing slash is part of the folder value. An empty value stands for no project with an
    // attribute folder.
    QString folder = path("attribute") + u'/';
    std::unique_ptr<tessarin::utility::LogFile> log;
    std::unique_ptr<SachdatenTopic> topic;
};

} // namespace

TEST_F(SachdatenTest, CreateAppendAndFillRows) {
    defineTable("Flaechen");
    // Field names match in any case, and the decimal comma is accepted. A value that does not fit
    // is logged and the field keeps its empty value: 0 for N, empty for D and false for L. The
    // unknown field UNBEKANNT is ignored.
    run({"APPEND", "OBJ_ID|A-1", "FLAECHE|1234,5", "DATUM|09.03.2024", "GEPRUEFT|J", "APPEND", "obj_id|A-2",
         "FLAECHE|kein Wert", "UNBEKANNT|x"});
    // Rows are read from the file only after the topic's table is let go.
    attributeTableState().closeTable();
    EXPECT_EQ(rowsOf("attribute/FLAECHEN.DBF"),
              (QList<QStringList>{{"A-1", "1234.5", "2024-03-09", "true"}, {"A-2", "0", "", "false"}}));
    EXPECT_TRUE(messages->boxes().isEmpty()) << "the old debug boxes are log lines";
    EXPECT_TRUE(logText().contains("create: " + path("attribute/Flaechen.DBF") + ", 4 Felder"));
    EXPECT_TRUE(logText().contains("Wert kein Wert passt nicht in das Feld FLAECHE"));

    // Opened again by name, rows go on at the end.
    run({"OPEN|flaechen.dbf", "APPEND", "OBJ_ID|A-3"});
    attributeTableState().closeTable();
    EXPECT_EQ(rowsOf("attribute/FLAECHEN.DBF").size(), 3);
}

TEST_F(SachdatenTest, RefusedNamesAndDefinitionsChangeNothing) {
    // The loop below must leave these tables and files unchanged, and this is checked row by row
    // or byte by byte after it.
    makeTable("attribute/ALT.DBF", {{"X", "C", 5, 0}}, {{"alt"}}, "DBFNTX");
    makeTable("PROJEKTE.DBF", {{"P_NR", "N", 8, 0}}, {{1}}, "DBFNTX");
    makeTable("attribute/FL_PLAN.DBF", {{"X", "C", 5, 0}}, {{"fl"}}, "DBFCDX");
    writeBytes(path("attribute/Kardune.INI"), "[System]\r\nProfil=Eigen\r\n");
    writeBytes(path("attribute/NOTIZ.DBF"), "keine Tabelle\r\n");
    struct Case {
        QStringList commands;
        QString logged;
    };
    // Every case must fail, log its text and leave no table held.
    const Case cases[] = {
        {{"NEWFILE|../x", "NEWFIELD|A|C|5|0", "CREATE"}, "Dateiname abgelehnt: ../x"},
        {{"NEWFILE|/tmp/x", "NEWFIELD|A|C|5|0", "CREATE"}, "Dateiname abgelehnt: /tmp/x"},
        {{"NEWFILE|PROJEKTE", "NEWFIELD|A|C|5|0", "CREATE"}, "Systemtabelle wird nicht ersetzt"},
        {{"NEWFILE|dodirid.dbf", "NEWFIELD|A|C|5|0", "CREATE"}, "Systemtabelle wird nicht ersetzt"},
        {{"NEWFILE|ALT", "NEWFIELD|ZU_LANGER_NAME|C|5|0", "CREATE"}, "ungültige Felddefinition"},
        {{"NEWFILE|ALT", "NEWFIELD|A|X|5|0", "CREATE"}, "ungültige Felddefinition"},
        {{"NEWFILE|ALT", "NEWFIELD|A|C|300|0", "CREATE"}, "ungültige Felddefinition"},
        {{"NEWFILE|ALT", "NEWFIELD|A|N|5|4", "CREATE"}, "ungültige Felddefinition"},
        {{"NEWFILE|ALT", "NEWFIELD|A|C|5", "CREATE"}, "ungültige Felddefinition"},
        {{"NEWFILE|ALT", "NEWFIELD|A|C|5|0", "NEWFIELD|a|N|5|0", "CREATE"}, "ungültige Felddefinition"},
        {{"NEWFILE|ALT", "CREATE"}, "keine Felder"},
        {{"OPEN|../PROJEKTE"}, "Dateiname abgelehnt"},
        {{"OPEN|fehlt"}, "Tabelle nicht geöffnet"},
        {{"NEWFILE|Kardune.INI", "NEWFIELD|A|C|5|0", "CREATE"}, "nur .DBF-Tabellen, abgelehnt: Kardune.INI"},
        {{"NEWFILE|ALT.DBT", "NEWFIELD|A|C|5|0", "CREATE"}, "nur .DBF-Tabellen, abgelehnt: ALT.DBT"},
        {{"NEWFILE|NOTIZ", "NEWFIELD|A|C|5|0", "CREATE"}, "keine Sachdatentabelle, wird nicht ersetzt"},
        {{"NEWFILE|fl_plan", "NEWFIELD|A|C|5|0", "CREATE"}, "keine Sachdatentabelle, wird nicht ersetzt"},
        {{"NEWFILE|flbil.dbf", "NEWFIELD|A|C|5|0", "CREATE"}, "Systemtabelle wird nicht ersetzt"},
        {{"OPEN|Kardune.INI"}, "nur .DBF-Tabellen"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(run(c.commands)) << c.commands.join(" ").toStdString();
        EXPECT_TRUE(logText().contains(c.logged)) << c.commands.join(" ").toStdString();
        EXPECT_EQ(attributeTableState().table, nullptr) << c.commands.join(" ").toStdString();
        // APPEND with no table held is ignored. If a case had wrongly left a table open, this row
        // would show in the checks after the loop.
        run({"APPEND", "A|x"}); // no table: ignored
    }
    EXPECT_EQ(rowsOf("attribute/ALT.DBF"), (QList<QStringList>{{"alt"}}));
    EXPECT_EQ(rowsOf("PROJEKTE.DBF"), (QList<QStringList>{{"1"}}));
    EXPECT_EQ(rowsOf("attribute/FL_PLAN.DBF"), (QList<QStringList>{{"fl"}}));
    EXPECT_EQ(readBytes(path("attribute/Kardune.INI")), "[System]\r\nProfil=Eigen\r\n");
    EXPECT_EQ(readBytes(path("attribute/NOTIZ.DBF")), "keine Tabelle\r\n");
    EXPECT_FALSE(exists("x.DBF"));
    // No table was made outside the folder, and no temporary file is left behind.
    EXPECT_FALSE(exists("attribute/~SACHDAT.DBF"));
}

TEST_F(SachdatenTest, WithoutAnAttributeFolderNothingIsCreatedOrOpened) {
    folder.clear();
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    EXPECT_FALSE(run({"NEWFILE|NEU"}));
    // NEWFIELD only collects a definition, so it succeeds without a folder. CREATE and OPEN are
    // the commands that need one.
    EXPECT_TRUE(run({"NEWFIELD|A|C|5|0"}));
    EXPECT_FALSE(run({"CREATE"}));
    EXPECT_FALSE(run({"OPEN|DODIRID"}));
    EXPECT_EQ(attributeTableState().table, nullptr);
    EXPECT_TRUE(run({"APPEND", "CODE_NR|99999"})) << "no table: ignored";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before);
    // Three commands fail, but this message is logged exactly twice.
    EXPECT_EQ(logText().count("kein Projekt mit Sachdatenordner geöffnet"), 2);
}

TEST_F(SachdatenTest, ATableReplacedTakesItsOwnMemoAndLeavesNoOldIndex) {
    makeTable("attribute/ALT.DBF", {{"X", "C", 5, 0}, {"NOTIZ", "M", 10, 0}}, {{"alt", "alte Notiz"}},
              "DBFCDX");
    {
        dbGeneralDBServer old(path("attribute/ALT.DBF"), false, false, "DBFCDX");
        // The old table gets an index file next to its memo file, so the test can show that
        // replacing the table removes the index.
        ASSERT_TRUE(old.CreateOrder("X", path("attribute/ALT.CDX"), "X"));
    }
    ASSERT_TRUE(exists("attribute/ALT.FPT") && exists("attribute/ALT.CDX"));
    // The new table carries its own memo field TEXT, and the old memo contents must not show
    // through.
    EXPECT_TRUE(run({"NEWFILE|alt", "NEWFIELD|TEXT|M|10|0", "NEWFIELD|NR|N|5|0", "CREATE", "APPEND",
                     "TEXT|neuer Text", "NR|7"}));
    attributeTableState().closeTable();
    EXPECT_EQ(rowsOf("attribute/ALT.DBF"), (QList<QStringList>{{"neuer Text", "7"}}));
    EXPECT_FALSE(exists("attribute/ALT.CDX"));
    EXPECT_EQ(QDir(path("attribute")).entryList({"~*"}, QDir::Files), QStringList());
}

TEST_F(SachdatenTest, ATableOpenElsewhereIsNotReplaced) {
    makeTable("attribute/OFFEN.DBF", {{"X", "C", 5, 0}}, {{"alt"}}, "DBFNTX");
    {
        // While this second handle holds the table, CREATE of the same name is refused and nothing
        // is held by the topic.
        dbGeneralDBServer elsewhere(path("attribute/OFFEN.DBF"));
        ASSERT_TRUE(elsewhere.Used());
        run({"NEWFILE|OFFEN", "NEWFIELD|Y|C|5|0", "CREATE"});
        EXPECT_TRUE(logText().contains("Tabelle ist geöffnet oder nicht schreibbar"));
        EXPECT_EQ(attributeTableState().table, nullptr);
    }
    EXPECT_EQ(rowsOf("attribute/OFFEN.DBF"), (QList<QStringList>{{"alt"}}));
    // Its own attribute table is replaced by a new CREATE of the same name.
    defineTable("NEU");
    // The second CREATE replaces the table the topic itself created and still holds, and a table
    // stays held afterwards.
    defineTable("NEU");
    ASSERT_NE(attributeTableState().table, nullptr);
}
