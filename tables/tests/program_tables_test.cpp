/*
 * Tests the program's own tables. These are the project table PROJEKTE with the two NTX files that
 * CHKPROJEKTDB creates or rebuilds, its server PM_DB and layout PM_DB_PX with field descriptions
 * and index list, the code table VK_CODE behind DBCODEUPDATE, the drawing table ZEICHN checked by
 * CHKZEICHNUNGSDB, and the older ACADDWG layout read through DBZEICHNUNG_PX. Whole files are
 * compared byte for byte before and after a check, to show that records stay untouched while only
 * index files are built. The fixture adds projects under whichever index files exist and walks a
 * server's current order.
 */
#include "tables/chk_projekt_db.h"
#include "tables/chk_zeichnungs_db.h"
#include "tables/dbcodeupdate.h"
#include "tables/dbzeichnung_px.h"
#include "tables/pm_db.h"
#include "tables_fixture.h"
#include "xbase/ntx_file.h"

#include <QTemporaryDir>

using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::tables {

using namespace tessarin::tables;
using namespace tessarin::tables::testing;

namespace {

class ProgramTablesTest : public TablesTest {
protected:
    QByteArray bytes(const QString& name) {
        QFile file(path(name));
        // A missing or unreadable file gives an empty array, so comparing it with real contents
        // fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void addProjects(const std::vector<std::pair<int, QString>>& projects) {
        MyServer table(path("PROJEKTE"));
        ASSERT_TRUE(table.Used());
        // Only the index files present are opened, so appends keep them current; a missing one has
        // to be built later from the records.
        for (const char* index : {"PROJEKTE.NTX", "PROJ_NR.NTX"}) {
            if (exists(QString::fromLatin1(index))) {
                ASSERT_TRUE(table.SetIndex(path(QString::fromLatin1(index))));
            }
        }
        for (const auto& [number, name] : projects) {
            ASSERT_TRUE(table.Append());
            EXPECT_TRUE(table.FieldPut("P_NR", number));
            EXPECT_TRUE(table.FieldPut("NAME", name));
            ASSERT_TRUE(table.SaveRecord());
        }
    }
    QStringList walk(MyServer& server, const char* field) {
        QStringList values;
        // There is no cap on this walk, so it relies on an order that ends.
        for (server.GoTop(); !server.Eof(); server.Skip()) {
            values << server.FieldGetTrim(field).toString();
        }
        return values;
    }
};

} // namespace

TEST_F(ProgramTablesTest, TheProjectTableIsCreatedWithItsFieldsAndBothIndexFiles) {
    EXPECT_TRUE(CHKPROJEKTDB());
    EXPECT_TRUE(exists("PROJEKTE.NTX"));
    EXPECT_TRUE(exists("PROJ_NR.NTX"));
    MyServer table(path("PROJEKTE"));
    const FieldList fields = table.DBStruct();
    // All 29 fields are checked in full against the fixture's projectTableFields.
    ASSERT_EQ(fields.size(), 29);
    EXPECT_EQ(fields, projectTableFields());
    EXPECT_EQ(fieldNames(fields),
              (QStringList{"P_NR",     "NAME",      "INFO",      "VERZEICHN",  "T_PFAD",    "K_PFAD",
                           "Z_PFAD",   "S_PFAD",    "R_PFAD",    "M_PFAD",     "T_EXT",     "K_EXT",
                           "Z_EXT",    "S_EXT",     "R_EXT",     "M_EXT",      "FIRSTTIME", "FIRSTWRITE",
                           "LASTTIME", "LASTWRITE", "ERZEUGER",  "BEARBEITER", "INFO_1",    "INFO_2",
                           "INFO_3",   "USER",      "AKT_ZEICH", "LW",         "ART"}));
    EXPECT_EQ(fields.at(0), (FieldDescriptor{"P_NR", "N", 8, 0}));
    // INFO is a memo field, which is why PROJEKTE.DBT must exist.
    EXPECT_EQ(fields.at(2), (FieldDescriptor{"INFO", "M", 10, 0}));
    EXPECT_EQ(fields.at(17), (FieldDescriptor{"FIRSTWRITE", "D", 8, 0}));
    EXPECT_EQ(table.RecCount(), 0);
    EXPECT_TRUE(exists("PROJEKTE.DBT"));
}

TEST_F(ProgramTablesTest, OneMissingProjectIndexRebuildsBothAndLeavesTheTable) {
    ASSERT_TRUE(CHKPROJEKTDB());
    // Numbers and names sort differently, so that each order is seen to come
    // from its own, rebuilt file.
    addProjects({{9, "beta"}, {10, "Alpha"}});
    // These saved bytes show later that the repair rewrites no record.
    const QByteArray table = bytes("PROJEKTE.DBF");
    // The number index is gone and the name index is spoilt: both are built
    // again from the records.
    ASSERT_TRUE(QFile::remove(path("PROJ_NR.NTX")));
    {
        QFile spoilt(path("PROJEKTE.NTX"));
        ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Truncating the file and writing a few bytes leaves PROJEKTE.NTX unusable as an index.
        spoilt.write("kaputt");
    }
    EXPECT_TRUE(CHKPROJEKTDB());
    EXPECT_EQ(bytes("PROJEKTE.DBF"), table);

    PM_DB projects;
    // PM_DB opens with the PROJEKTE order current.
    EXPECT_EQ(projects.OrderName().toUpper(), QStringLiteral("PROJEKTE"));
    // By upper-cased name, "ALPHA" sorts before "BETA". By number, 9 comes before 10, the reverse,
    // so each order is told apart.
    EXPECT_EQ(walk(projects, "NAME"), (QStringList{"Alpha", "beta"}));
    ASSERT_TRUE(projects.SetOrder(QStringLiteral("PROJ_NR")));
    EXPECT_EQ(walk(projects, "NAME"), (QStringList{"beta", "Alpha"}));
    // The number key is STR(P_NR,8,0), so project 9 is sought as seven blanks followed by "9".
    EXPECT_TRUE(projects.Seek(QStringLiteral("       9")));
    EXPECT_EQ(projects.FieldGetTrim("NAME").toString(), QStringLiteral("beta"));
}

TEST_F(ProgramTablesTest, AnExistingTableOfAnotherLayoutIsAcceptedUnlessItCannotBeIndexed) {
    // The table holds only two fields but can still be indexed, so the check succeeds and leaves
    // its bytes alone.
    makeTable("PROJEKTE.DBF", {{"P_NR", "N", 8, 0}, {"NAME", "C", 40, 0}}, {{1, "Eins"}}, "DBFNTX");
    const QByteArray table = bytes("PROJEKTE.DBF");
    EXPECT_TRUE(CHKPROJEKTDB());
    EXPECT_EQ(bytes("PROJEKTE.DBF"), table);

    // No field NAME: the name index cannot be built, and the check says so.
    QFile::remove(path("PROJEKTE.NTX"));
    QFile::remove(path("PROJEKTE.DBF"));
    makeTable("PROJEKTE.DBF", {{"P_NR", "N", 8, 0}}, {{1}}, "DBFNTX");
    // Without a NAME field the UPPER(NAME) index cannot be built, so the check returns false.
    EXPECT_FALSE(CHKPROJEKTDB());
}

TEST_F(ProgramTablesTest, ProjectOrdersByNameWithoutCaseAndByNumber) {
    ASSERT_TRUE(CHKPROJEKTDB());
    addProjects({{10, "beta"}, {9, "ALPHA"}, {2, "gamma"}, {100, "alpha"}});
    PM_DB projects;
    // "ALPHA" and "alpha" have the same key, and here they come out in record order, record 2
    // before record 4.
    EXPECT_EQ(walk(projects, "NAME"), (QStringList{"ALPHA", "alpha", "beta", "gamma"}));
    ASSERT_TRUE(projects.SetOrder(2));
    // STR(P_NR,8,0) pads on the left, so 2, 9, 10 and 100 sort as numbers rather than as text
    // ("10" < "2").
    EXPECT_EQ(walk(projects, "P_NR"), (QStringList{"2", "9", "10", "100"}));
}

TEST_F(ProgramTablesTest, ProjectServerOpensTheProgramFoldersTableShared) {
    ASSERT_TRUE(CHKPROJEKTDB());
    addProjects({{1, "Hier"}});
    QTemporaryDir elsewhere;
    // With the current folder moved, PM_DB must still find the table in the program folder, as
    // FileSpec shows.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    {
        PM_DB projects;
        ASSERT_TRUE(projects.Used());
        EXPECT_EQ(projects.FileSpec().absolutePath(), QDir(dir_.path()).absolutePath());
        EXPECT_TRUE(projects.Shared());
        EXPECT_FALSE(projects.ReadOnly());
        EXPECT_EQ(projects.OrderName().toUpper(), QStringLiteral("PROJEKTE"));
        // The single record is current right after opening.
        EXPECT_EQ(projects.RecNo(), 1);
        EXPECT_EQ(projects.NAME().toString().trimmed(), QStringLiteral("Hier"));
        EXPECT_TRUE(projects.setINFO_1(QStringLiteral("Notiz")));
        EXPECT_TRUE(projects.SaveRecord());
        // The lookup "info_1" in small letters finds the field spec.
        EXPECT_EQ(projects.boundFieldSpec("info_1")->label().caption, QStringLiteral("Info 1"));
    }

    // The layout itself opens "Projekte.dbf" of the current folder.
    PM_DB_PX layout;
    // PM_DB_PX opens "Projekte.dbf" relative to the current folder, so it fails while that folder
    // is elsewhere.
    EXPECT_FALSE(layout.Used());
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    PM_DB_PX here;
    EXPECT_TRUE(here.Used());
    EXPECT_EQ(here.INFO_1().toString().trimmed(), QStringLiteral("Notiz"));
}

TEST_F(ProgramTablesTest, ProjectFieldDescriptionsAndIndexList) {
    // No such table exists, so the descriptions and index list below come from the layout alone.
    PM_DB_PX layout(path("NOSUCH"));
    const QList<FieldDescRow> rows = layout.FIELDDESC();
    ASSERT_EQ(rows.size(), 29);
    // The descriptions run in another order than the table. M_PFAD, tenth in the table, is row 27
    // here.
    EXPECT_EQ(rows.at(27).name, QStringLiteral("M_PFAD"));
    EXPECT_EQ(rows.at(28).name, QStringLiteral("M_EXT"));
    // Each call makes new spec objects, so the first spec of two calls differs.
    EXPECT_NE(layout.FIELDDESC().first().spec, rows.first().spec);
    const struct {
        int row;
        const char* caption;
        const char* type;
        int length;
    } cases[] = {{0, "P Nr", "N", 8},       {1, "Name", "C", 256},      {2, "Info", "M", 10},
                 {9, "T Ext", "C", 3},      {15, "Firstwrite", "D", 8}, {20, "Info 1", "C", 30},
                 {24, "Akt Zeich", "C", 8}, {25, "Lw", "C", 2},         {27, "M Pfad", "C", 256}};
    for (const auto& c : cases) {
        const FieldDescRow& row = rows.at(c.row);
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(row.symbol, row.name);
        EXPECT_EQ(row.spec->label().name, row.name);
        EXPECT_EQ(row.spec->label().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(row.spec->label().description, QString());
        // The help text is "pm_db_PX_" followed by the field name.
        EXPECT_EQ(row.spec->label().helpText, QStringLiteral("pm_db_PX_") + row.name);
        EXPECT_EQ(row.spec->type(), QString::fromLatin1(c.type));
        EXPECT_EQ(row.spec->length(), c.length);
        EXPECT_EQ(row.spec->decimals(), 0);
    }
    EXPECT_EQ(PM_DB_PX_FIRSTTIME().label().caption, QStringLiteral("Firsttime"));

    // The project window's information tab makes them by class name.
    for (const char* name :
         {"PM_DB_PX_NAME", "PM_DB_PX_INFO", "PM_DB_PX_T_PFAD", "PM_DB_PX_K_PFAD", "PM_DB_PX_Z_PFAD",
          "PM_DB_PX_S_PFAD", "PM_DB_PX_R_PFAD", "PM_DB_PX_M_PFAD", "PM_DB_PX_FIRSTTIME",
          "PM_DB_PX_FIRSTWRITE", "PM_DB_PX_LASTTIME", "pm_db_px_lastwrite"}) {
        // createFieldSpec finds the class name in any case, as "pm_db_px_lastwrite" shows.
        const auto spec = createFieldSpec(QString::fromLatin1(name));
        ASSERT_TRUE(spec) << name;
        EXPECT_EQ(QStringLiteral("PM_DB_PX_") + spec->label().name, QString::fromLatin1(name).toUpper());
    }
    EXPECT_EQ(createFieldSpec("DBZEICHNUNG_PX_ZINFO")->type(), QStringLiteral("M"));
    // An unknown class name gives nullptr.
    EXPECT_EQ(createFieldSpec("PM_DB_PX_NOSUCH"), nullptr);

    const QList<IndexListRow> indexes = layout.INDEXLIST();
    ASSERT_EQ(indexes.size(), 2);
    EXPECT_EQ(indexes.at(0).file, QStringLiteral("PROJEKTE.NTX"));
    EXPECT_EQ(indexes.at(0).orders.at(0).key, QStringLiteral("UPPER(NAME)"));
    EXPECT_EQ(indexes.at(1).file, QStringLiteral("PROJ_NR.NTX"));
    EXPECT_EQ(indexes.at(1).orders.at(0).name, QStringLiteral("PROJ_NR"));
    EXPECT_EQ(indexes.at(1).orders.at(0).key, QStringLiteral("STR(P_NR,8,0)"));
    // The number index allows duplicate keys and ascends.
    EXPECT_TRUE(indexes.at(1).orders.at(0).duplicates && indexes.at(1).orders.at(0).ascending);
    EXPECT_EQ(layout.serverLabel().name, QStringLiteral("PM_DB_PX"));
    EXPECT_EQ(layout.serverLabel().caption, QStringLiteral("pm_db_PX"));
}

TEST_F(ProgramTablesTest, CodeConversionBuildsItsOrdersAndSearchesUpperCased) {
    {
        DBCODEUPDATE missing;
        // Without VK_CODE.DBF the server is unused, and a Seek fails.
        EXPECT_FALSE(missing.Used());
        EXPECT_FALSE(missing.Seek(QStringLiteral("01000")));
    }
    makeTable("VK_CODE.DBF", {{"CODE_JOP", "C", 6, 0}, {"CODE_14", "C", 6, 0}},
              {{"01000", "a0100"}, {"b0200", "02000"}});
    DBCODEUPDATE codes;
    ASSERT_TRUE(codes.Used());
    // Opening the table builds VK_CODE.CDX.
    EXPECT_TRUE(exists("VK_CODE.CDX"));
    EXPECT_EQ(codes.OrderName().toUpper(), QStringLiteral("CODE_14"));
    // The stored value is "a0100", found by the upper-case search, with CODE_14 as the first
    // order.
    EXPECT_TRUE(codes.Seek(QStringLiteral("A0100")));
    EXPECT_EQ(codes.FieldGetTrim("CODE_JOP").toString(), QStringLiteral("01000"));
    ASSERT_TRUE(codes.SetOrder(QStringLiteral("CODE_JOP")));
    // After switching order, the stored "b0200" is found by "B0200".
    EXPECT_TRUE(codes.Seek(QStringLiteral("B0200")));
    EXPECT_EQ(codes.FieldGetTrim("CODE_14").toString(), QStringLiteral("02000"));
}

TEST_F(ProgramTablesTest, DrawingTableAndIndexAreMadeWhenMissingAndLeftOtherwise) {
    EXPECT_TRUE(CHKZEICHNUNGSDB());
    EXPECT_TRUE(exists("ZEICHN.DBF"));
    EXPECT_TRUE(exists("ZEICHN.NTX"));
    EXPECT_EQ(MyServer(path("ZEICHN")).DBStruct(), drawingTableFields());

    {
        MyServer table(path("ZEICHN"));
        // Two records are added, one with a date and one with an empty date.
        for (const QDate& date : {QDate(2000, 1, 5), QDate()}) {
            ASSERT_TRUE(table.Append());
            EXPECT_TRUE(table.FieldPut("P_NR", 12));
            EXPECT_TRUE(table.FieldPut("Z_NAME", QStringLiteral("plan1.dwg")));
            EXPECT_TRUE(table.FieldPut("D_BEARB", date));
            ASSERT_TRUE(table.SaveRecord());
        }
    }
    const QByteArray table = bytes("ZEICHN.DBF");
    const QByteArray index = bytes("ZEICHN.NTX");
    EXPECT_TRUE(CHKZEICHNUNGSDB());
    // The second check leaves the existing index byte for byte.
    EXPECT_EQ(bytes("ZEICHN.NTX"), index);

    ASSERT_TRUE(QFile::remove(path("ZEICHN.NTX")));
    // The removed index is built again, and the next line shows the table itself is untouched.
    EXPECT_TRUE(CHKZEICHNUNGSDB());
    EXPECT_EQ(bytes("ZEICHN.DBF"), table);

    // The rebuilt file holds the number, the upper-cased name in 100
    // characters and the date as text, an empty date sorting first.
    const std::string prefix = "      12" + QStringLiteral("PLAN1.DWG").leftJustified(100, ' ').toStdString();
    {
        tessarin::xbase::Status status = tessarin::xbase::Status::success();
        const auto index = tessarin::xbase::NtxFile::open(path("ZEICHN.NTX").toStdString(), status);
        ASSERT_TRUE(index) << status.message();
        std::vector<std::pair<std::string, std::uint32_t>> keys;
        for (const tessarin::xbase::KeyEntry& entry : index->order().entries()) {
            keys.emplace_back(entry.encodedKey, entry.recno);
        }
        // The empty date's key part is eight blanks, which sorts before "20000105", so record 2
        // comes first.
        EXPECT_EQ(keys, (std::vector<std::pair<std::string, std::uint32_t>>{{prefix + std::string(8, ' '), 2},
                                                                            {prefix + "20000105", 1}}));
    }
    MyServer drawings(path("ZEICHN"));
    ASSERT_TRUE(drawings.SetIndex(path("ZEICHN.NTX")));
    const struct {
        QString key;
        long recno;
    } seeks[] = {{QString::fromStdString(prefix) + QStringLiteral("20000105"), 1},
                 {QString::fromStdString(prefix), 2}};
    for (const auto& s : seeks) {
        SCOPED_TRACE(s.key.toStdString());
        EXPECT_TRUE(drawings.Seek(s.key));
        EXPECT_EQ(drawings.RecNo(), s.recno);
    }
}

TEST_F(ProgramTablesTest, OlderDrawingLayout) {
    // This is the older layout, with NAME 150 wide and a memo ZINFO.
    makeTable("ACADDWG.DBF", {{"PROJEKT", "C", 8, 0}, {"NAME", "C", 150, 0}, {"ZINFO", "M", 10, 0}},
              {{"P2", "b.dwg"}, {"p1", "A.dwg"}}, "DBFNTX");
    {
        MyServer table(path("ACADDWG"));
        // The index key joins both upper-cased fields.
        ASSERT_TRUE(table.CreateIndex(path("ACADDWG"), QStringLiteral("UPPER(PROJEKT)+UPPER(NAME)")));
    }
    DBZEICHNUNG_PX drawings(path("ACADDWG.DBF"));
    ASSERT_TRUE(drawings.Used());
    // "P1A.DWG" sorts before "P2B.DWG", so the first record in key order is "p1".
    EXPECT_EQ(drawings.PROJEKT().toString().trimmed(), QStringLiteral("p1"));
    const QList<FieldDescRow> rows = drawings.FIELDDESC();
    // There are 7 description rows although this table has 3 fields. Row 1's length of 150 matches
    // this table's NAME width.
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows.at(2).spec->label().caption, QStringLiteral("D Erstell"));
    EXPECT_EQ(rows.at(1).spec->length(), 150);
    EXPECT_EQ(DBZEICHNUNG_PX_ZINFO().type(), QStringLiteral("M"));
    EXPECT_EQ(drawings.INDEXLIST().first().orders.first().key, QStringLiteral("UPPER(PROJEKT)+UPPER(NAME)"));
}

} // namespace tessarin::tables
