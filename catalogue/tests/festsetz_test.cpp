/*
 * Tests dbFestsetz, the server of a profile's catalogue table, together with dbObjVerw and the
 * layout dbFestsetz_PX. On first start the server copies the master VKRX into a staged file, turns
 * it into the standard table DODIRID, writes a Standard record into OBJPROF and opens the table in
 * code order; when that fails it leaves nothing behind and logs why. At opening it also rebuilds a
 * missing index and packs away duplicate codes. SetDefaults and a dictionary upgrade both derive
 * line weights from colour codes. Further tests cover how deleted records are reused and how a
 * save into a record reassigned by another workstation is refused.
 */
#include "catalogue/db_festsetz.h"
#include "catalogue/db_festsetz_px.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/db_obj_verw.h"
#include "catalogue_fixture.h"
#include "support/captured_messages.h"
#include "support/other_workstation.h"
#include "tables/dictionary_tables.h"
#include "tables/table_upgrade.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

using tessarin::harrowin::dbAutoInc;
using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue::testing;

namespace {

class FestsetzTest : public CatalogueTest {
protected:
    // The standard profile as a test finds it after a first start.
    void makeStandard(const QStringList& codes) {
        // Gives the state after a first start, so tests that need a catalogue skip the creation
        // from VKRX.
        makeProfiles({{1, "Standard", "DODIRID"}});
        makeCatalogue(QStringLiteral("DODIRID.DBF"), codes);
    }
    // Walks the table from GoTop in its current order and collects trimmed codes; the cursor ends
    // at Eof.
    QStringList codesInOrder(dbFestsetz& table) {
        QStringList codes;
        for (table.GoTop(); !table.Eof(); table.Skip()) {
            codes << table.FieldGet("CODE_NR").toString().trimmed();
        }
        return codes;
    }
};

} // namespace

TEST_F(FestsetzTest, FirstStartMakesTheStandardProfileFromTheMaster) {
    // The codes are written out of order so the sorted walk later proves an index is in use.
    makeCatalogue(QStringLiteral("VKRX.DBF"), {"02000", "01000", "01010"});
    // Taking the first ObjProf number means the new Standard record must get NR 2, as checked
    // below.
    counter->NewID(QStringLiteral("ObjProf")); // the counter stands at 1

    dbFestsetz catalogue;
    ASSERT_TRUE(catalogue.Used());
    EXPECT_TRUE(messages->boxes().isEmpty());

    const QList<QStringList> profiles = rowsOf(QStringLiteral("OBJPROF.DBF"));
    ASSERT_EQ(profiles.size(), 1);
    EXPECT_EQ(profiles.first(),
              (QStringList{"2", "Standard", "DODIRID", QStringLiteral("Der vorgabemäßige Profilname")}));

    ASSERT_TRUE(exists(QStringLiteral("DODIRID.DBF")));
    // Column 2 is USERMOD: the copy clears the mark on every record, while the master's marks stay
    // true.
    for (const QStringList& row : rowsOf(QStringLiteral("DODIRID.DBF"))) {
        EXPECT_EQ(row.at(2), QStringLiteral("false")) << "USERMOD of " << row.at(0).toStdString();
    }
    for (const QStringList& row : rowsOf(QStringLiteral("VKRX.DBF"))) {
        EXPECT_EQ(row.at(2), QStringLiteral("true")) << "the master keeps its marks";
    }
    EXPECT_EQ(statusBar.messages(),
              (QStringList{"Ich erzeuge Standard-Objektdatenbank...", "Standard-Objektdatenbank fertig!"}));
    // Opened in code order on a freshly built index.
    EXPECT_EQ(catalogue.FileSpec().completeBaseName(), QStringLiteral("DODIRID"));
    EXPECT_EQ(codesInOrder(catalogue), (QStringList{"01000", "01010", "02000"}));
    EXPECT_TRUE(catalogue.Seek(QStringLiteral("01010")));
    EXPECT_TRUE(exists(QStringLiteral("DODIRID.CDX")));
    // DODIRID is opened only after its staged copy has been renamed or removed.
    EXPECT_FALSE(exists(QStringLiteral("_DODIRID.DBF"))) << "the staged copy is gone";

    // A later opening only tests the file.
    dbFestsetz again;
    // The second opening neither adds a profile row nor shows new status messages, so the creation
    // runs once only.
    EXPECT_EQ(rowsOf(QStringLiteral("OBJPROF.DBF")).size(), 1);
    EXPECT_EQ(statusBar.messages().size(), 2);
}

// A master with memo fields is copied with its memo file; an index left from
// an earlier standard table is not taken for the new one.
TEST_F(FestsetzTest, TheMasterIsCopiedWithItsMemoFile) {
    FieldList fields = catalogueFields();
    // The memo field makes the master carry a memo file that has to be copied with it.
    fields.append({"HINWEIS", "M", 10, 0});
    makeTable(QStringLiteral("VKRX.DBF"), fields, {{"01000", "a", true}, {"02000", "b", true}});
    {
        dbGeneralDBServer master(path(QStringLiteral("VKRX.DBF")), false, false, QStringLiteral("DBFCDX"));
        // Record 2 is the 02000 record, whose memo text the copy must keep.
        master.GoTo(2);
        ASSERT_TRUE(master.FieldPut("HINWEIS", QStringLiteral("Text der Festsetzung")));
    }
    makeCatalogue(QStringLiteral("OLD.DBF"), {"09000"});
    {
        dbGeneralDBServer old(path(QStringLiteral("OLD.DBF")), false, false, QStringLiteral("DBFCDX"));
        // A stale DODIRID.CDX is left behind holding the code 09000 from a different table.
        ASSERT_TRUE(old.CreateOrder(QStringLiteral("CODE_NR"), path(QStringLiteral("DODIRID.CDX")),
                                    QStringLiteral("upper(code_nr)")));
    }

    dbFestsetz catalogue;
    ASSERT_TRUE(catalogue.Used());
    EXPECT_TRUE(exists(QStringLiteral("DODIRID.FPT")));
    ASSERT_TRUE(catalogue.Seek(QStringLiteral("02000")));
    EXPECT_EQ(catalogue.FieldGet("HINWEIS").toString(), QStringLiteral("Text der Festsetzung"));
    EXPECT_FALSE(catalogue.FieldGet("USERMOD").toBool());
    // 09000 is not found, so the stale index was not used for the new table.
    EXPECT_FALSE(catalogue.Seek(QStringLiteral("09000")));
}

// Only a profile named exactly "Standard" is taken over; its NR stays.
TEST_F(FestsetzTest, TheStandardRecordIsFoundByItsExactName) {
    struct Case {
        const char* what;
        QList<QVariantList> before;
        QList<QStringList> after;
    };
    const QString info = QStringLiteral("Der vorgabemäßige Profilname");
    const Case cases[] = {
        {"a record Standard is rewritten",
         {{4, "Plan", "PROF0004"}, {7, "Standard", "ALT"}},
         {{"4", "Plan", "PROF0004", ""}, {"7", "Standard", "DODIRID", info}}},
        {"Standard 2 is another profile",
         {{5, "Standard 2", "PROF0005"}},
         {{"5", "Standard 2", "PROF0005", ""}, {"1", "Standard", "DODIRID", info}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        erase(QStringLiteral("DODIRID.DBF"));
        erase(QStringLiteral("DODIRID.CDX"));
        erase(QStringLiteral("OBJPROF.DBF"));
        erase(QStringLiteral("OBJPROF.DBT"));
        // The counter table is erased and a fresh counter is published as DBZAEHLER so each case
        // numbers new profiles from 1.
        erase(QStringLiteral("AUTOINC.DBF"));
        counter = std::make_unique<dbAutoInc>(path(QStringLiteral("AUTOINC.DBF")));
        tessarin::fennick::SetGlobalObject(QStringLiteral("DBZAEHLER"), counter.get());
        makeCatalogue(QStringLiteral("VKRX.DBF"), {"01000"});
        makeProfiles(c.before);

        // CHKSTDDBF is called directly on a server built with an empty name.
        dbFestsetz(QString()).CHKSTDDBF();
        // In the first case the record named Standard keeps NR 7 and gets DATEI DODIRID and the
        // info text, while Plan is untouched. In the second case "Standard 2" does not match, so a
        // new record with NR 1 is appended.
        EXPECT_EQ(rowsOf(QStringLiteral("OBJPROF.DBF")), c.after);
        erase(QStringLiteral("VKRX.DBF"));
    }
}

// Without the master, or with a master that cannot be copied and opened, no
// profile points at a missing table, the server answers failure and the
// developer log says why.
TEST_F(FestsetzTest, AMissingOrBrokenMasterLeavesNoProfileBehind) {
    struct Case {
        const char* what;
        QByteArray master; // empty: no file
        const char* reason;
    };
    const Case cases[] = {
        {"no master", {}, "Die Stammdatenbank VKRX.DBF ist nicht vorhanden!"},
        {"damaged master", QByteArray("not a table"), "Ich kann VKRX.DBF nicht nach DODIRID.DBF kopieren!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages->clear();
        erase(QStringLiteral("OBJPROF.DBF"));
        erase(QStringLiteral("VKRX.DBF"));
        // An empty QByteArray means no master file is written at all.
        if (!c.master.isEmpty()) {
            QFile file(path(QStringLiteral("VKRX.DBF")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.master);
        }

        // Collects the messages of the logging category tessarin.catalogue while the server opens.
        const tessarin::testing::CapturedMessages log("tessarin.catalogue");
        dbFestsetz catalogue;
        EXPECT_FALSE(catalogue.Used());
        EXPECT_FALSE(exists(QStringLiteral("DODIRID.DBF")));
        EXPECT_FALSE(exists(QStringLiteral("_DODIRID.DBF")));
        // OBJPROF holds no row afterwards, so no profile names the missing DODIRID.
        EXPECT_TRUE(rowsOf(QStringLiteral("OBJPROF.DBF")).isEmpty());
        // The creators see the closed server; no box holds the start-up.
        EXPECT_TRUE(messages->boxes().isEmpty());
        // Exactly one log line is written: the case's reason followed by the fixed sentence saying
        // the standard table was not made.
        EXPECT_EQ(log.messages(),
                  QStringList{QString::fromUtf8(c.reason) +
                              QStringLiteral(" Die Standard-Objektdatenbank wurde nicht erzeugt.")});
        // Nothing crashes on the closed server.
        EXPECT_FALSE(catalogue.Append());
        EXPECT_FALSE(catalogue.Delete());
        EXPECT_FALSE(catalogue.Seek(QStringLiteral("01000")));
        catalogue.SetDefaults();
        EXPECT_FALSE(catalogue.CHECKINDEX(QStringLiteral("DODIRID")));
    }
}

TEST_F(FestsetzTest, SetDefaultsGivesLineWeightsToColoursOneToNine) {
    // An empty standard profile is enough here; the test works on its own table PROF0001.
    makeStandard({});
    //                                  S        G        N        F        weights S, G, N, F
    makeTable(QStringLiteral("PROF0001.DBF"), catalogueFields(),
              {{"01000", "a", false, "  7", "  1", " 12", "  3", -1, -1, -1, -1},
               {"01010", "b", false, "  0", " 10", "abc", "  5", -1, -1, -1, -1},
               {"01020", "c", false, "  9", "   ", "  8", "  1", 3, 3, 3, 3}});
    // Colours are three-character strings in the order S, G, N, F, and the four weights follow
    // them.
    dbFestsetz catalogue(QStringLiteral("PROF0001"));
    ASSERT_TRUE(catalogue.Used());
    catalogue.SetDefaults();
    catalogue.Close();

    const QList<QStringList> rows = rowsOf(QStringLiteral("PROF0001.DBF"));
    ASSERT_EQ(rows.size(), 3);
    // Row 0 has colours 7, 1, 12 and 3, which give 25, 18 and -1 for 12; F keeps -1, because the F
    // layer is never given a weight.
    EXPECT_EQ(rows[0].mid(7), (QStringList{"25", "18", "-1", "-1"}));
    // Row 1 has colour 0, 10 and the non-number "abc", and all of them leave the weight at -1.
    EXPECT_EQ(rows[1].mid(7), (QStringList{"-1", "-1", "-1", "-1"}));
    // Row 2 shows that colour 9 replaces an existing 3 with 140 and colour 8 gives 100. A blank G
    // colour keeps the stored 3, and F keeps 3.
    EXPECT_EQ(rows[2].mid(7), (QStringList{"140", "3", "100", "3"}));
}

// Every colour of the table, in each of the three layers that get weights.
TEST_F(FestsetzTest, EveryColourGetsItsLineWeight) {
    makeStandard({});
    const struct {
        int colour;
        const char* weight; // -1: left as it was
    } weights[] = {{0, "-1"}, {1, "18"}, {2, "25"},  {3, "35"},  {4, "50"}, {5, "70"},
                   {6, "25"}, {7, "25"}, {8, "100"}, {9, "140"}, {10, "-1"}};
    QList<QVariantList> records;
    for (const auto& w : weights) {
        // The colour is padded to three characters, so 9 becomes "  9", as the table stores it.
        const QString colour = QString::number(w.colour).rightJustified(3, QLatin1Char(' '));
        // The code is "0" followed by the colour in four digits, so colour 9 gives "00009" and the
        // rows keep colour order.
        records.append({QStringLiteral("0%1").arg(w.colour, 4, 10, QLatin1Char('0')), "x", false, colour,
                        colour, colour, colour, -1, -1, -1, -1});
    }
    makeTable(QStringLiteral("PROF0001.DBF"), catalogueFields(), records);
    {
        dbFestsetz catalogue(QStringLiteral("PROF0001"));
        ASSERT_TRUE(catalogue.Used());
        catalogue.SetDefaults();
    }
    const QList<QStringList> rows = rowsOf(QStringLiteral("PROF0001.DBF"));
    ASSERT_EQ(rows.size(), std::size(weights));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString weight = QString::fromLatin1(weights[i].weight);
        // Colour i is put into all four layers, but only S, G and N take the weight; F stays -1.
        EXPECT_EQ(rows[i].mid(7), (QStringList{weight, weight, weight, "-1"}))
            << "colour " << weights[i].colour;
    }
}

// An older catalogue brought up to the installed dictionary: the new line
// weight fields get their weights from the colours.
TEST_F(FestsetzTest, LineWeightsOfNewFieldsAreFilledAtOpening) {
    // The dictionary tables are installed into the test folder and loaded, so opening compares
    // PROF0001 with the dictionary's layout.
    ASSERT_TRUE(tessarin::tables::installDictionaryTables(dir.path()));
    tessarin::tables::installDictionary();
    makeStandard({});
    // The first seven fields end before the four line weight fields, so the upgrade has to add
    // them.
    const FieldList older = catalogueFields().mid(0, 7);
    makeTable(QStringLiteral("PROF0001.DBF"), older, {{"01000", "a", false, "  2", "  4", " 12", "  1"}});
    {
        dbFestsetz catalogue(QStringLiteral("PROF0001"));
        ASSERT_TRUE(catalogue.Used());
        // FieldPos above 0 shows the field now exists in the reopened table.
        ASSERT_GT(catalogue.FieldPos(QStringLiteral("L_S_LSTARK")), 0);
        ASSERT_TRUE(catalogue.Seek(QStringLiteral("01000")));
        // The S colour 2 gives 25 and the G colour 4 gives 50.
        EXPECT_EQ(catalogue.FieldGet("L_S_LSTARK").toInt(), 25);
        EXPECT_EQ(catalogue.FieldGet("L_G_LSTARK").toInt(), 50);
        EXPECT_EQ(catalogue.FieldGet("L_N_LSTARK").toInt(), -1) << "colour 12 keeps the default";
        EXPECT_EQ(catalogue.FieldGet("L_F_LSTARK").toInt(), -1) << "the colour version is not touched";
        EXPECT_EQ(catalogue.FieldGet("TYPUS").toString().trimmed(), QStringLiteral("a"));
    }
    // Opened again without an upgrade, weights changed by hand stay.
    {
        dbFestsetz catalogue(QStringLiteral("PROF0001"));
        // A hand-set weight is saved so the next opening can show it is not derived again.
        EXPECT_TRUE(catalogue.FieldPut("L_S_LSTARK", 70));
        EXPECT_TRUE(catalogue.SaveRecord());
    }
    dbFestsetz catalogue(QStringLiteral("PROF0001"));
    EXPECT_EQ(catalogue.FieldGet("L_S_LSTARK").toInt(), 70);
    // The installed dictionary is a global setting; resetting it keeps later tests from being
    // upgraded.
    MyServer::SetDictionary(nullptr);
}

// The whole first start with the installed dictionary: the copy of an older
// master is brought up to the dictionary and opened in code order.
TEST_F(FestsetzTest, FirstStartWithTheInstalledDictionary) {
    ASSERT_TRUE(tessarin::tables::installDictionaryTables(dir.path()));
    tessarin::tables::installDictionary();
    // The master has the old layout, two records for 01000 and one record with no colours, to
    // exercise the upgrade and the duplicate cleanup together.
    makeTable(QStringLiteral("VKRX.DBF"), catalogueFields().mid(0, 7),
              {{"02000", "b", true, "  1"}, {"01000", "a", true, "  9"}, {"01000", "doppelt", true}});
    {
        dbFestsetz catalogue;
        ASSERT_TRUE(catalogue.Used());
        EXPECT_GT(catalogue.FieldPos(QStringLiteral("ALT_CODE")), 0);
        // The ALT_CODE order exists because the upgrade added the ALT_CODE field.
        EXPECT_TRUE(catalogue.SetOrder(QStringLiteral("ALT_CODE")));
        ASSERT_TRUE(catalogue.SetOrder(QStringLiteral("CODE_NR")));
        QStringList rows;
        for (catalogue.GoTop(); !catalogue.Eof(); catalogue.Skip()) {
            rows << catalogue.FieldGet("CODE_NR").toString() + QLatin1Char(' ') +
                        catalogue.FieldGet("USERMOD").toString() + QLatin1Char(' ') +
                        catalogue.FieldGet("L_S_LSTARK").toString();
        }
        // Only the first 01000 record is kept ("doppelt" is dropped). Its colour 9 gives 140, and
        // 02000's colour 1 gives 18.
        EXPECT_EQ(rows, (QStringList{"01000 false 140", "02000 false 18"}));
    }
    MyServer::SetDictionary(nullptr);
    // The upgrade shows its own progress after the standard table is made.
    EXPECT_EQ(statusBar.messages().mid(0, 2),
              (QStringList{"Ich erzeuge Standard-Objektdatenbank...", "Standard-Objektdatenbank fertig!"}));
    EXPECT_TRUE(messages->boxes().isEmpty());
}

TEST_F(FestsetzTest, ARebuiltIndexComesWithTheDuplicatesCleanedUp) {
    makeStandard({});
    struct Case {
        const char* what;
        bool withAltCode;
    };
    for (const Case& c : {Case{"without ALT_CODE", false}, Case{"with ALT_CODE", true}}) {
        SCOPED_TRACE(c.what);
        erase(QStringLiteral("PROF0001.CDX"));
        // Three records carry 01010, and the ALT_CODE field is present only in the second case.
        makeCatalogue(QStringLiteral("PROF0001.DBF"), {"01010", "02000", "01010", "01010"}, c.withAltCode);
        {
            // Tell the three records of 01010 apart.
            dbGeneralDBServer writer(path(QStringLiteral("PROF0001.DBF")), false, false,
                                     QStringLiteral("DBFCDX"));
            // Records 3 and 4 get their own TYPUS so the survivor can be identified.
            writer.GoTo(3);
            EXPECT_TRUE(writer.FieldPut("TYPUS", QStringLiteral("zweite")));
            writer.GoTo(4);
            EXPECT_TRUE(writer.FieldPut("TYPUS", QStringLiteral("dritte")));
            writer.Close();
        }
        // The index is erased so the opening must rebuild it and clean up duplicates at the same
        // time.
        erase(QStringLiteral("PROF0001.CDX"));

        dbFestsetz catalogue(QStringLiteral("PROF0001"));
        ASSERT_TRUE(catalogue.Used());
        EXPECT_EQ(catalogue.RecCount(), 2) << "packed";
        EXPECT_EQ(codesInOrder(catalogue), (QStringList{"01010", "02000"}));
        catalogue.GoTop();
        // The surviving 01010 record is the first one, still holding the default TYPUS that
        // makeCatalogue wrote, so the later duplicates were removed.
        EXPECT_EQ(catalogue.FieldGet("TYPUS").toString().trimmed(), QStringLiteral("Festsetzung 01010"));
        EXPECT_EQ(catalogue.OrderName().toUpper(), QStringLiteral("CODE_NR"));
        // The ALT_CODE order is built only when the table has the ALT_CODE field.
        EXPECT_EQ(catalogue.SetOrder(QStringLiteral("ALT_CODE")), c.withAltCode);
        catalogue.Close();
    }
}

TEST_F(FestsetzTest, DeletedRecordsAreStoredBlankAndRecycled) {
    makeStandard({"01000", "02000", "03000"});
    dbFestsetz catalogue;
    ASSERT_TRUE(catalogue.Used());

    // Append on a table without deleted records adds one.
    ASSERT_TRUE(catalogue.Append());
    EXPECT_EQ(catalogue.RecCount(), 4);
    // With no deleted record to reuse, Append adds record 4.
    EXPECT_EQ(catalogue.RecNo(), 4);
    EXPECT_TRUE(catalogue.FieldPut("CODE_NR", QStringLiteral("04000")));
    EXPECT_TRUE(catalogue.SaveRecord());

    // Delete blanks the record; Append takes it back.
    ASSERT_TRUE(catalogue.Seek(QStringLiteral("02000")));
    ASSERT_TRUE(catalogue.Delete());
    // Only three rows are read back, so the deleted record is not listed.
    EXPECT_EQ(rowsOf(QStringLiteral("DODIRID.DBF")).size(), 3);
    ASSERT_TRUE(catalogue.Append());
    // Append takes back the deleted record 2 instead of adding a fifth.
    EXPECT_EQ(catalogue.RecNo(), 2);
    EXPECT_FALSE(catalogue.Deleted());
    EXPECT_TRUE(catalogue.FieldGet("TYPUS").toString().trimmed().isEmpty());
    // The taken record reads as a fresh one: no line weight of 0 set.
    for (const char* field : {"USERMOD", "L_S_LSTARK", "L_G_LSTARK", "L_N_LSTARK", "L_F_LSTARK"}) {
        EXPECT_TRUE(catalogue.FieldBlank(field)) << field;
    }
    // The record count stays at 4, which shows the deleted record was reused.
    EXPECT_EQ(catalogue.RecCount(), 4);
    EXPECT_TRUE(dbGeneralDBServer::DeletedHidden()) << "the setting is restored";
}

// Both servers of the catalogue know a record by its designation's key: a
// save made from what was read before another workstation deleted the record
// and handed it out again for another designation is refused, and the other
// designation stays as that workstation wrote it.
TEST_F(FestsetzTest, EitherServerRefusesASaveIntoARecordHandedOutAgainElsewhere) {
    makeStandard({"01000", "02000", "03000"});
    const struct {
        const char* server;
        std::function<std::unique_ptr<MyServer>()> open;
        const char* code;
        const char* newCode;
    } cases[] = {
        {"dbFestsetz", [] { return std::make_unique<dbFestsetz>(); }, "02000", "05010"},
        {"dbObjVerw", [] { return std::make_unique<dbObjVerw>(); }, "03000", "05020"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.server);
        const std::unique_ptr<MyServer> server = c.open();
        ASSERT_TRUE(server->Used());
        // Each server uses a different code and new code so the two cases cannot mask each other.
        ASSERT_TRUE(server->Seek(QString::fromLatin1(c.code)));
        // The record number is kept to read the same physical record after the server closes.
        const long recno = server->RecNo();
        ASSERT_TRUE(server->FieldPut("TYPUS", QStringLiteral("Geändert")));
        // Another workstation deletes the record and reuses it for newCode; 0 means that write
        // succeeded.
        ASSERT_EQ(
            tessarin::testing::recycleElsewhere(path(QStringLiteral("DODIRID.DBF")).toStdString(), recno,
                                                {{"CODE_NR", c.newCode}, {"TYPUS", "Neu vom anderen Platz"}}),
            0);

        // The pending edit was read before the reuse, so saving it must fail instead of
        // overwriting the other designation.
        EXPECT_FALSE(server->SaveRecord());
        EXPECT_EQ(
            server->lastError(),
            QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz gelöscht und neu "
                           "vergeben (DODIRID.DBF, jetzt CODE_NR %1).")
                .arg(QLatin1String(c.newCode)));
        server->Close();
        // A separate server reads the record back to show that the other workstation's TYPUS is
        // still there.
        MyServer file(path(QStringLiteral("DODIRID.DBF")), true, true, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(file.GoTo(recno));
        EXPECT_EQ(file.FieldGetTrim("TYPUS").toString(), QStringLiteral("Neu vom anderen Platz"));
        file.Close();
    }
}

// The earlier master catalogue read through its generated layout: the file
// of the program folder whichever folder is current, shared, in record
// order, with a caption per field.
TEST_F(FestsetzTest, TheEarlierMasterLayoutReadsItsFields) {
    // The file holds only three of the layout's fields, with 02000 first in record order.
    makeTable(QStringLiteral("Vkrx.dbf"),
              {{"CODE_NR", "C", 6, 0}, {"BESCHREIBU", "C", 61, 0}, {"LAY_G_FAR", "C", 11, 0}},
              {{"02000", "Gewerbe", "3"}, {"01000", "Wohnen", "1"}});
    const QString previous = QDir::currentPath();
    QTemporaryDir elsewhere;
    // The current folder is moved away, so the master can be found only through the program
    // folder.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    {
        dbFestsetz_PX master;
        ASSERT_TRUE(master.Used());
        EXPECT_TRUE(master.Shared());
        EXPECT_FALSE(master.ReadOnly());
        // No index is open, so the first record in file order, 02000, is current.
        EXPECT_EQ(master.CODE_NR().toString().trimmed(), QStringLiteral("02000"));
        EXPECT_TRUE(master.setBESCHREIBU(QStringLiteral("Gewerbegebiet")));
        EXPECT_TRUE(master.SaveRecord());
        ASSERT_TRUE(master.Skip());
        EXPECT_EQ(master.BESCHREIBU().toString().trimmed(), QStringLiteral("Wohnen"));
        // Fields of the layout that the file lacks are not bound.
        EXPECT_EQ(master.boundFieldSpec(QStringLiteral("lay_g_far"))->label().caption,
                  QStringLiteral("Lay G Far"));
        EXPECT_EQ(master.boundFieldSpec(QStringLiteral("SYM")), nullptr);
        EXPECT_TRUE(master.INDEXLIST().isEmpty());
    }
    ASSERT_TRUE(QDir::setCurrent(previous));
    // After the current folder is restored, the changed description is read back from the file
    // itself.
    EXPECT_EQ(rowsOf(QStringLiteral("Vkrx.dbf"), QStringLiteral("DBFCDX")).first().at(1),
              QStringLiteral("Gewerbegebiet"));

    const QList<tessarin::tables::FieldDescRow> rows =
        dbFestsetz_PX(path(QStringLiteral("NOSUCH"))).FIELDDESC();
    QStringList layout;
    for (const tessarin::tables::FieldDescRow& row : rows) {
        // Each entry reads name, caption, then type and length, for example "CODE_NR Code Nr C6".
        layout << QStringLiteral("%1 %2 %3%4")
                      .arg(row.name, row.spec->label().caption, row.spec->type())
                      .arg(row.spec->length());
    }
    EXPECT_EQ(layout,
              (QStringList{"CODE_NR Code Nr C6", "BESCHREIBU Beschreibu C61", "LAY_G_NAM Lay G Nam C11",
                           "LAY_G_FAR Lay G Far C11", "LAY_G_LTP Lay G Ltp C10", "LAY_S_NAM Lay S Nam C11",
                           "LAY_S_FAR Lay S Far C10", "LAY_S_LTP Lay S Ltp C10", "LAY_F_NAM Lay F Nam C10",
                           "LAY_F_FAR Lay F Far C10", "LAY_F_LTP Lay F Ltp C10", "LAY_N_NAM Lay N Nam C10",
                           "LAY_N_FAR Lay N Far C10", "LAY_N_LTP Lay N Ltp C10", "SYM Sym C8",
                           "BEFEHL_FLA Befehl Fla C12", "BEFEHL_SYM Befehl Sym C13"}));
}

} // namespace tessarin::catalogue
