/*
 * Tests the SACHDATEN topic end to end. Commands go in as the text the CAD-side module sends,
 * split by splitCommand, and results are read back from the table files and the log. Each test
 * gets a fresh attribute folder and log, and TearDown closes and resets the shared table state so
 * that no open table or collected field carries over into the next test.
 */
#include "dde/attribute_table_state.h"
#include "dde/sachdaten_topic.h"
#include "dde_test_fixture.h"
#include "utility/log_file.h"

using namespace tessarin;
using namespace tessarin::dde;
using namespace tessarin::dde::testing;

namespace {

class SachdatenTest : public DdeTest {
protected:
    void SetUp() override {
        DdeTest::SetUp();
        QDir(dir.path()).mkpath("attribute");
        log = std::make_unique<LogFile>(path(QStringLiteral("arc2vkrx.log")));
        // The folder function answers with a trailing "/" because tableFile only appends the file
        // name to it.
        topic = std::make_unique<SachdatenTopic>([this] { return path("attribute") + u'/'; }, *log);
    }
    void TearDown() override {
        // The shared table is closed and the state reset before the topic and log are released,
        // since that state outlives both.
        attributeTableState().closeTable();
        attributeTableState() = {};
        topic.reset();
        log.reset();
        DdeTest::TearDown();
    }
    void run(const QStringList& commands) {
        for (const QString& text : commands)
            topic->execute(splitCommand(text));
    }
    void defineTable(const QString& file) {
        // Field names come in mixed case ("flaeche") and the last definition carries a closing
        // "|", covering both forms; the table gets four fields.
        run({"NEWFILE|" + file, "NEWFIELD|OBJ_ID|C|10|0", "NEWFIELD|flaeche|N|10|2", "NEWFIELD|DATUM|D|8|0",
             "NEWFIELD|GEPRUEFT|L|1|0|", "CREATE"});
    }

    std::unique_ptr<LogFile> log;
    std::unique_ptr<SachdatenTopic> topic;
};

} // namespace

TEST_F(SachdatenTest, CreateAppendAndFillRows) {
    defineTable("Flaechen");
    // In the first row "1234,5" is stored as 1234.5 and "J" as true; in the second, "kein Wert" is
    // refused for FLAECHE and logged, "obj_id" still reaches OBJ_ID, and the unknown field is
    // ignored, leaving 0, an empty date and false.
    run({"APPEND", "OBJ_ID|A-1", "FLAECHE|1234,5", "DATUM|09.03.2024", "GEPRUEFT|J", "APPEND", "obj_id|A-2",
         "FLAECHE|kein Wert", "UNBEKANNT|x"});
    attributeTableState().closeTable();
    EXPECT_EQ(rowsOf("attribute/FLAECHEN.DBF"),
              (QList<QStringList>{{"A-1", "1234.5", "2024-03-09", "true"}, {"A-2", "0", "", "false"}}));
    EXPECT_TRUE(messages->boxes().isEmpty()) << "the old debug boxes are log lines";
    // The logged path keeps the letter case the name was given in, because tableFile never changes
    // it.
    EXPECT_TRUE(logText().contains("create: " + path("attribute/Flaechen.DBF") + ", 4 Felder"));
    EXPECT_TRUE(logText().contains("Wert kein Wert passt nicht in das Feld FLAECHE"));

    // Opened again by name, rows go on at the end.
    run({"OPEN|flaechen.dbf", "APPEND", "OBJ_ID|A-3"});
    attributeTableState().closeTable();
    EXPECT_EQ(rowsOf("attribute/FLAECHEN.DBF").size(), 3);
}

TEST_F(SachdatenTest, RefusedNamesAndDefinitionsChangeNothing) {
    // ALT inside the attribute folder and PROJEKTE outside it are the tables the refused commands
    // must leave untouched.
    makeTable("attribute/ALT.DBF", {{"X", "C", 5, 0}}, {{"alt"}}, "DBFNTX");
    makeTable("PROJEKTE.DBF", {{"P_NR", "N", 8, 0}}, {{1}}, "DBFNTX");
    struct Case {
        QStringList commands;
        QString logged;
    };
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
    };
    for (const Case& c : cases) {
        run(c.commands);
        EXPECT_TRUE(logText().contains(c.logged)) << c.commands.join(" ").toStdString();
        EXPECT_EQ(attributeTableState().table, nullptr) << c.commands.join(" ").toStdString();
        run({"APPEND", "A|x"}); // no table: ignored
    }
    EXPECT_EQ(rowsOf("attribute/ALT.DBF"), (QList<QStringList>{{"alt"}}));
    EXPECT_EQ(rowsOf("PROJEKTE.DBF"), (QList<QStringList>{{"1"}}));
    // The refused names "../x" and "/tmp/x" must not have produced a table outside the attribute
    // folder.
    EXPECT_FALSE(exists("x.DBF"));
}

TEST_F(SachdatenTest, ATableOpenElsewhereIsNotReplaced) {
    makeTable("attribute/OFFEN.DBF", {{"X", "C", 5, 0}}, {{"alt"}}, "DBFNTX");
    {
        // A second server holding OFFEN.DBF open makes the staged copy over it fail.
        dbGeneralDBServer elsewhere(path("attribute/OFFEN.DBF"));
        ASSERT_TRUE(elsewhere.Used());
        run({"NEWFILE|OFFEN", "NEWFIELD|Y|C|5|0", "CREATE"});
        EXPECT_TRUE(logText().contains("Tabelle ist geöffnet oder nicht schreibbar"));
        EXPECT_EQ(attributeTableState().table, nullptr);
    }
    EXPECT_EQ(rowsOf("attribute/OFFEN.DBF"), (QList<QStringList>{{"alt"}}));
    // Its own attribute table is replaced by a new CREATE of the same name.
    defineTable("NEU");
    defineTable("NEU");
    // The second CREATE closed the first NEU table before copying over it, so the copy succeeds
    // and the new table is open.
    ASSERT_NE(attributeTableState().table, nullptr);
}
