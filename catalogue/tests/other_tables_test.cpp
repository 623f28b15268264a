/*
 * Tests for the catalogue's smaller table classes, run in the CatalogueTest fixture's directory.
 * Each test writes table files with makeTable or makeCatalogue, opens a table object, and checks
 * the files, message boxes, orders and seeks that follow. The fixture's `messages` records every
 * box a constructor shows, so a case that expects none clears it first. Inner blocks end a table
 * object's lifetime before its files are erased or rewritten and a new object is opened on what
 * remains. The class factory and the lookup of the published id counter are covered at the end.
 */
#include "catalogue/db_lin_typ.h"
#include "catalogue/db_nutz_zu_ord.h"
#include "catalogue/db_schraff_bmp.h"
#include "catalogue/db_stadtbau.h"
#include "catalogue/db_zeichn.h"
#include "catalogue/id_counter.h"
#include "catalogue/table_classes.h"
#include "catalogue_fixture.h"
#include "gui/class_factory.h"

#include <QDate>

using tessarin::harrowin::dbAutoInc;
using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue::testing;

namespace {

class OtherTablesTest : public CatalogueTest {};

// The whole text dbLinTyp must show when it creates its table; it is compared character for
// character, line break included.
const QString lineTypeInfo = QStringLiteral(
    "Ich erstelle jetzt die Linientyp-Informationen.\r\nJe nach Anzahl der in AutoCAD Map gespeicherten "
    "Linientypen und Ihrer PC-Ausrüstung kann dies einige Zeit in Anspruch nehmen!");

} // namespace

// The first opening finds no LINTYP.DBF and must create it with dbLinTyp::Structure(), both NTX
// files and one information box. The table is then rewritten with three records and reopened, once
// without the name index and once with every file present.
TEST_F(OtherTablesTest, LineTypesCreatedOnceAndIndexedByNumber) {
    {
        dbLinTyp lineTypes;
        ASSERT_TRUE(lineTypes.Used());
        ASSERT_EQ(messages->boxes().size(), 1);
        EXPECT_EQ(messages->boxes().first().kind, tessarin::gui::BoxKind::Information);
        EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("Linientyp-Informationen"));
        EXPECT_EQ(messages->boxes().first().text, lineTypeInfo);
        EXPECT_EQ(lineTypes.DBStruct(), dbLinTyp::Structure());
        EXPECT_TRUE(exists(QStringLiteral("LINTYP.NTX")));
        EXPECT_TRUE(exists(QStringLiteral("LINTYPN.NTX")));
        // The number key is right-aligned in four characters: 12 is sought as two spaces and "12".
        EXPECT_FALSE(lineTypes.Seek(QStringLiteral("  12")));
    }
    // The object above is gone, so its table can be replaced by three known records in the DBFNTX
    // driver's format.
    erase(QStringLiteral("LINTYP.DBF"));
    makeTable(QStringLiteral("LINTYP.DBF"), dbLinTyp::Structure(),
              {{3, "STRICH", "vkrx.lin"}, {12, "PUNKT", "acad.lin"}, {120, "ZAUN", "vkrx.lin"}}, "DBFNTX");
    struct Case {
        const char* what;
        const char* erased;
    };
    // No file is restored between cases, so the "all present" case opens the index files as the
    // first case left them.
    for (const Case& c : {Case{"name index missing", "LINTYPN.NTX"}, Case{"all present", nullptr}}) {
        SCOPED_TRACE(c.what);
        // The box from the creating opening above is still recorded and would fail the emptiness
        // check.
        messages->clear();
        if (c.erased) {
            erase(QString::fromUtf8(c.erased));
        }
        dbLinTyp lineTypes;
        EXPECT_TRUE(messages->boxes().isEmpty());
        // The number order is active right after opening, so the padded key finds PUNKT without a
        // SetOrder.
        EXPECT_EQ(lineTypes.OrderName().toUpper(), QStringLiteral("LINTYP"));
        ASSERT_TRUE(lineTypes.Seek(QStringLiteral("  12")));
        EXPECT_EQ(lineTypes.FieldGet("LTYP").toString().trimmed(), QStringLiteral("PUNKT"));
        EXPECT_TRUE(lineTypes.SetOrder(QStringLiteral("LINTYPN")));
        // The stored "vkrx.lin" is found as "VKRX.LIN"; two records carry that name, and the seek
        // must land on number 3, not 120.
        EXPECT_TRUE(lineTypes.Seek(QStringLiteral("VKRX.LIN")));
        EXPECT_EQ(lineTypes.FieldGet("NR").toInt(), 3);
    }
}

// The optional code tables: absent, the object answers failure throughout.
TEST_F(OtherTablesTest, CodeAssignmentTablesAreOptional) {
    // Neither table file exists, so both objects answer false for Status, as property and as
    // method, and every record operation fails; only Close answers true.
    dbNutzZuOrd landUse;
    dbStadtbau planning;
    // The casts let one loop check both objects through their common MyServer base.
    for (MyServer* server : {static_cast<MyServer*>(&landUse), static_cast<MyServer*>(&planning)}) {
        EXPECT_FALSE(server->property("Status").toBool());
        EXPECT_FALSE(server->Used());
        EXPECT_FALSE(server->Seek(QStringLiteral("WALD")));
        EXPECT_FALSE(server->FieldGet("CODE_NR").isValid());
        EXPECT_FALSE(server->Append());
        EXPECT_FALSE(server->GoTop());
        EXPECT_TRUE(server->Close());
    }
    EXPECT_FALSE(landUse.Status());
    EXPECT_FALSE(planning.Status());
    // Opening an absent optional table creates nothing: AUTOINC.DBF stays the only file in the
    // directory.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"AUTOINC.DBF"});
}

// NutzZuOr is written for the DBFNTX driver and stadtbau without a driver argument; each class
// builds its own missing index on opening, NUTZZUOR.NTX and Stadtbau.CDX.
TEST_F(OtherTablesTest, CodeAssignmentTablesBuildTheirMissingIndex) {
    makeTable(QStringLiteral("NutzZuOr.DBF"), {{"NUTZUNG", "C", 20, 0}, {"CODE_NR", "C", 5, 0}},
              {{"Wald", "13020"}, {"Acker", "12010"}}, "DBFNTX");
    makeTable(QStringLiteral("stadtbau.DBF"), {{"SB_CODE", "C", 10, 0}, {"CODE_NR", "C", 5, 0}},
              {{"wa", "01010"}, {"gi", "01090"}});
    {
        dbNutzZuOrd landUse;
        EXPECT_TRUE(landUse.Status());
        EXPECT_TRUE(exists(QStringLiteral("NUTZZUOR.NTX")));
        // The caller prepares the key: " wald " is trimmed and upper-cased to "WALD", which finds
        // the record stored as "Wald".
        ASSERT_TRUE(landUse.Seek(QStringLiteral(" wald ").trimmed().toUpper()));
        EXPECT_EQ(landUse.FieldGet("CODE_NR").toString(), QStringLiteral("13020"));
        EXPECT_FALSE(landUse.Seek(QStringLiteral("WIESE")));

        dbStadtbau planning;
        EXPECT_TRUE(planning.Status());
        EXPECT_TRUE(exists(QStringLiteral("Stadtbau.CDX")));
        // The stored "gi" is found as "GI", so the built index holds upper-case keys.
        ASSERT_TRUE(planning.Seek(QStringLiteral("GI")));
        EXPECT_EQ(planning.FieldGet("CODE_NR").toString(), QStringLiteral("01090"));
        EXPECT_FALSE(planning.Seek(QStringLiteral("MI")));
    }
    // With the index present nothing is built: a file lacking the order stays.
    QFile::remove(path(QStringLiteral("Stadtbau.CDX")));
    {
        // A plain server writes a Stadtbau.CDX holding only a "code" order on CODE_NR. dbStadtbau
        // then finds an index file and builds nothing, so its sb_code order is absent and SetOrder
        // fails while Status still holds.
        dbGeneralDBServer other(path(QStringLiteral("stadtbau.DBF")), false, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(other.CreateOrder(QStringLiteral("code"), path(QStringLiteral("Stadtbau.CDX")),
                                      QStringLiteral("CODE_NR")));
    }
    dbStadtbau planning;
    EXPECT_TRUE(planning.Status());
    EXPECT_FALSE(planning.SetOrder(QStringLiteral("sb_code")));
}

// A new drawing table starts empty with the ZEICHN order; one saved record is then sought by its
// compound key, first after erasing ZEICHN.NTX, then with the file that reopening rebuilt.
TEST_F(OtherTablesTest, DrawingTableCreatedAndIndexed) {
    {
        dbZeichn drawings;
        ASSERT_TRUE(drawings.Used());
        EXPECT_EQ(drawings.DBStruct(), dbZeichn::Structure());
        EXPECT_EQ(drawings.RecCount(), 0);
        EXPECT_EQ(drawings.OrderName().toUpper(), QStringLiteral("ZEICHN"));
        ASSERT_TRUE(drawings.Append());
        EXPECT_TRUE(drawings.FieldPut("P_NR", 12));
        EXPECT_TRUE(drawings.FieldPut("Z_NAME", QStringLiteral("plan1.dwg")));
        EXPECT_TRUE(drawings.FieldPut("D_BEARB", QDate(2000, 1, 5)));
        EXPECT_TRUE(drawings.FieldPut("ZINFO", QStringLiteral("Notiz")));
        ASSERT_TRUE(drawings.SaveRecord());
    }
    // P_NR right-aligned in eight characters, Z_NAME upper-cased and padded to 100, then D_BEARB
    // as eight digits of year, month and day: 12 gives six spaces and "12", and "plan1.dwg"
    // becomes "PLAN1.DWG" with 91 trailing spaces.
    const QString key = QStringLiteral("      12") + QStringLiteral("PLAN1.DWG").leftJustified(100) +
                        QStringLiteral("20000105");
    for (const bool eraseIndex : {true, false}) {
        SCOPED_TRACE(eraseIndex ? "index erased" : "index present");
        if (eraseIndex) {
            ASSERT_TRUE(erase(QStringLiteral("ZEICHN.NTX")));
        }
        dbZeichn drawings;
        EXPECT_EQ(drawings.OrderName().toUpper(), QStringLiteral("ZEICHN"));
        ASSERT_TRUE(drawings.Seek(key));
        EXPECT_EQ(drawings.FieldGet("ZINFO").toString(), QStringLiteral("Notiz"));
    }
}

// dbSchraffBmp does not create its file when constructed; only CREATEDBSCHRAFFBMP does, after
// which a new object opens it with the expected structure and takes a record.
TEST_F(OtherTablesTest, HatchBitmapTableIsNeverCreatedAtOpening) {
    {
        dbSchraffBmp bitmaps;
        EXPECT_FALSE(bitmaps.Used());
        EXPECT_FALSE(exists(QStringLiteral("SCHRAFFBMP.DBF")));
        bitmaps.CREATEDBSCHRAFFBMP();
    }
    dbSchraffBmp bitmaps;
    ASSERT_TRUE(bitmaps.Used());
    EXPECT_EQ(bitmaps.DBStruct(), dbSchraffBmp::Structure());
    ASSERT_TRUE(bitmaps.Append());
    EXPECT_TRUE(bitmaps.FieldPut("BMP", QStringLiteral("Bitmap")));
    EXPECT_TRUE(bitmaps.SaveRecord());
}

TEST_F(OtherTablesTest, TableClassesAreMadeByName) {
    // The profile table and both catalogues exist so that the classes which open them at
    // construction find their files.
    makeProfiles({{1, "Standard", "DODIRID"}});
    makeCatalogue(QStringLiteral("DODIRID.DBF"), {"01000"});
    makeCatalogue(QStringLiteral("PROF0001.DBF"), {"02000"});
    // Registered when the library was loaded.
    for (const QString& name : tessarin::catalogue::tableClassNames()) {
        SCOPED_TRACE(name.toStdString());
        // The name is upper-cased before lookup, so the factory must match names whatever their
        // case.
        std::unique_ptr<QObject> object(tessarin::gui::ClassFactory::create(name.toUpper()));
        ASSERT_NE(object, nullptr);
        // className must give back the registered spelling, not the upper-cased one passed in.
        EXPECT_EQ(tessarin::gui::ClassFactory::className(*object->metaObject()), name);
    }
    // createTableClass hands its arguments on: dbfestsetz given PROF0001 opens that profile's
    // catalogue, whose only record holds 02000.
    std::unique_ptr<QObject> byArguments(tessarin::catalogue::createTableClass(
        QStringLiteral("dbfestsetz"), {QStringLiteral("PROF0001"), true}));
    auto* catalogue = qobject_cast<MyServer*>(byArguments.get());
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->FieldGet("CODE_NR").toString(), QStringLiteral("02000"));
    EXPECT_EQ(tessarin::catalogue::createTableClass(QStringLiteral("dbUnbekannt")), nullptr);
}

// Numbers are drawn only from the published counter itself; any other object
// published under its name, even a table, gives no counter.
TEST_F(OtherTablesTest, TheIdCounterIsThePublishedCounterOnly) {
    QObject plainObject;
    MyServer otherTable(path(QStringLiteral("AUTOINC.DBF")));
    struct Case {
        const char* what;
        QObject* published;
        dbAutoInc* expected;
    };
    // Each case publishes one object under DBZAEHLER. idCounter must answer the fixture's
    // dbAutoInc only when that object is published; a null, a plain QObject or a MyServer opened
    // on AUTOINC.DBF itself all give null.
    for (const Case& c : {Case{"the counter", counter.get(), counter.get()},
                          Case{"nothing", nullptr, nullptr}, Case{"a plain object", &plainObject, nullptr},
                          Case{"a table that is no counter", &otherTable, nullptr}}) {
        SCOPED_TRACE(c.what);
        fennick::SetGlobalObject(QStringLiteral("DBZAEHLER"), c.published);
        EXPECT_EQ(idCounter(), c.expected);
    }
}

} // namespace tessarin::catalogue
