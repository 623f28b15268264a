/*
 * Tests for dbFlBil and dbFlBilDef. A first start must create both tables, their CDX files and
 * every order; a lost index is rebuilt from the records already there; an index file that exists
 * but lacks an order is kept as it is. expectOrders checks the orders by switching to each in
 * turn.
 */
#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"
#include "catalogue_fixture.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue::testing;

namespace {

class SchemaTablesTest : public CatalogueTest {};

const QStringList schemaOrders{"BIL_NR", "FlBilN"};
const QStringList lineOrders{"EBENE", "ART", "CODE", "NAME", "PARENTCODE", "PARENTNAME"};

// SetOrder fails for an order the index lacks; the order name goes into the failure message, so a
// missing one is named.
void expectOrders(MyServer& server, const QStringList& orders) {
    for (const QString& order : orders) {
        EXPECT_TRUE(server.SetOrder(order)) << order.toStdString();
    }
}

} // namespace

TEST_F(SchemaTablesTest, FirstStartCreatesBothTablesWithAllOrders) {
    dbFlBil schemata;
    dbFlBilDef lines;
    ASSERT_TRUE(schemata.Used());
    ASSERT_TRUE(lines.Used());
    EXPECT_EQ(schemata.DBStruct(), dbFlBil::Structure());
    EXPECT_EQ(lines.DBStruct(), dbFlBilDef::Structure());
    EXPECT_EQ(schemata.RecCount(), 0);
    EXPECT_EQ(lines.RecCount(), 0);
    EXPECT_TRUE(exists(QStringLiteral("FlBil.CDX")));
    EXPECT_TRUE(exists(QStringLiteral("FlBilDef.CDX")));
    expectOrders(schemata, schemaOrders);
    expectOrders(lines, lineOrders);
    // Order names match whatever their case, and OrderName answers the upper-case form: "FlBiln"
    // gives "FLBILN".
    EXPECT_TRUE(schemata.SetOrder(QStringLiteral("FlBiln")));
    EXPECT_EQ(schemata.OrderName(), QStringLiteral("FLBILN"));
}

TEST_F(SchemaTablesTest, AMissingIndexIsRebuiltFromTheRecords) {
    makeTable(QStringLiteral("FlBilDef.DBF"), dbFlBilDef::Structure(),
              {{7, 2, 1, "Wohnbaufläche", "01010", "G1", "Gruppe"},
               {12, 0, 0, "Andere", "", "", "ROOT"},
               {7, 0, 0, "Summe", "", "", "ROOT"},
               {7, 1, 0, "Gruppe", "", "G0", "Summe"}});
    dbFlBilDef lines;
    ASSERT_TRUE(lines.Used());
    EXPECT_EQ(lines.RecCount(), 4);
    expectOrders(lines, lineOrders);

    ASSERT_TRUE(lines.SetOrder(QStringLiteral("EBENE")));
    // Three records hold 7 in the first field; the EBENE seek must land on "Summe", and no key
    // begins with "  8".
    ASSERT_TRUE(lines.Seek(QStringLiteral("  7")));
    EXPECT_EQ(lines.FieldGet("NAME").toString().trimmed(), QStringLiteral("Summe"));
    EXPECT_FALSE(lines.Seek(QStringLiteral("  8")));
    ASSERT_TRUE(lines.SetOrder(QStringLiteral("NAME")));
    // The NAME key here is the three-character number followed by the upper-cased name, umlaut
    // included.
    EXPECT_TRUE(lines.Seek(QStringLiteral("  7WOHNBAUFLÄCHE")));
}

TEST_F(SchemaTablesTest, AnExistingIndexLackingAnOrderIsLeftAlone) {
    makeTable(QStringLiteral("FlBil.DBF"), dbFlBil::Structure(), {{3, "Bilanz"}});
    {
        // A plain server writes FlBil.CDX with BIL_NR alone, keyed by STR(BIL_NR,3,0), so 3 is
        // sought as "  3"; dbFlBil then finds the file and adds no FlBilN.
        dbGeneralDBServer partial(path(QStringLiteral("FlBil.DBF")), false, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(partial.CreateOrder(QStringLiteral("BIL_NR"), path(QStringLiteral("FlBil.CDX")),
                                        QStringLiteral("STR(BIL_NR,3,0)")));
    }
    dbFlBil schemata;
    ASSERT_TRUE(schemata.Used());
    EXPECT_TRUE(schemata.SetOrder(QStringLiteral("BIL_NR")));
    EXPECT_TRUE(schemata.Seek(QStringLiteral("  3")));
    EXPECT_FALSE(schemata.SetOrder(QStringLiteral("FlBilN")));
}

} // namespace tessarin::catalogue
