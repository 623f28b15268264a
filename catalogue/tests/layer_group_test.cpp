/*
 * Tests the layer group table LayGp (server dbLG) and its member table LayGPI (server dbLGI). A
 * dbLGI opens its own dbLG, reachable through groups(), and closing the members closes that group
 * server too. Opening creates missing tables and rebuilds the NR and NAME indexes unless another
 * server holds the index file. Appending a group draws its LG_NR from the counter, and an appended
 * member takes the current group's number.
 */
#include "catalogue/db_lgi.h"
#include "catalogue_fixture.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue::testing;

namespace {

class LayerGroupTest : public CatalogueTest {
protected:
    void makeGroups() {
        // The groups are written out of name order, and the members mix upper- and lower-case
        // layer names.
        makeTable(QStringLiteral("LayGp.DBF"), dbLG::Structure(), {{2, "Straßen"}, {1, "Gebäude"}});
        makeTable(QStringLiteral("LayGPI.DBF"), dbLGI::Structure(),
                  {{1, "GEB_WAND"}, {2, "STR_RAND"}, {1, "geb_dach"}, {2, "STR_ACHSE"}});
    }
    // An index file holding only the order "NR", as a stale file would.
    void makeStaleIndex(const QString& table, const QString& index, const QString& key) {
        // The index file is erased first so the created order NR is the only order in it.
        erase(index);
        dbGeneralDBServer server(path(table), false, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(server.CreateOrder(QStringLiteral("NR"), path(index), key));
    }
};

} // namespace

TEST_F(LayerGroupTest, FirstOpeningCreatesTablesAndIndexes) {
    dbLGI members;
    ASSERT_TRUE(members.Used());
    ASSERT_NE(members.groups(), nullptr);
    EXPECT_TRUE(members.groups()->Used());
    EXPECT_EQ(members.DBStruct(), dbLGI::Structure());
    EXPECT_EQ(members.groups()->DBStruct(), dbLG::Structure());
    for (MyServer* server : {static_cast<MyServer*>(&members), static_cast<MyServer*>(members.groups())}) {
        EXPECT_TRUE(server->SetOrder(QStringLiteral("NR")));
        EXPECT_TRUE(server->SetOrder(QStringLiteral("NAME")));
    }
    EXPECT_TRUE(exists(QStringLiteral("LayGp.CDX")));
    EXPECT_TRUE(exists(QStringLiteral("LayGPI.CDX")));
}

TEST_F(LayerGroupTest, IndexesAreRebuiltAtEveryOpeningUnlessHeldElsewhere) {
    makeGroups();
    // The stale key formats LG_NR as four characters, so it can be sought with "   1".
    makeStaleIndex(QStringLiteral("LayGp.DBF"), QStringLiteral("LayGp.CDX"),
                   QStringLiteral("STR(LG_NR,4,0)"));
    makeStaleIndex(QStringLiteral("LayGPI.DBF"), QStringLiteral("LayGPI.CDX"),
                   QStringLiteral("STR(LG_NR,4,0)"));
    {
        dbLG groups;
        ASSERT_TRUE(groups.Used());
        EXPECT_EQ(groups.RecCount(), 2);
        ASSERT_TRUE(groups.SetOrder(QStringLiteral("NAME")));
        // Seeking the upper-case form "STRAßEN" finds "Straßen" in the NAME order.
        ASSERT_TRUE(
            groups.Seek(QStringLiteral("STRASSEN").replace(QStringLiteral("SS"), QStringLiteral("ß"))));
        EXPECT_EQ(groups.FieldGet("LG_NR").toInt(), 2);

        // The members' own group table finds "LayGp.CDX" held by `groups`
        // and uses it as it is; its own index is rebuilt.
        dbLGI members;
        ASSERT_TRUE(members.Used());
        EXPECT_TRUE(members.groups()->SetOrder(QStringLiteral("NAME")));
        ASSERT_TRUE(members.SetOrder(QStringLiteral("NR")));
        // The NR order finds geb_dach before the earlier GEB_WAND, so the rebuilt key puts layer
        // names in order within a group number, which the stale LG_NR-only order would not.
        ASSERT_TRUE(members.Seek(QStringLiteral("   1")));
        EXPECT_EQ(members.FieldGet("LAYER").toString().trimmed(), QStringLiteral("geb_dach"));
        members.Close();
        EXPECT_FALSE(members.groups()->Used());
        groups.Close();
    }
    // Held by nobody, a stale index is replaced.
    makeStaleIndex(QStringLiteral("LayGp.DBF"), QStringLiteral("LayGp.CDX"),
                   QStringLiteral("STR(LG_NR,4,0)"));
    {
        dbGeneralDBServer holder(path(QStringLiteral("LayGp.DBF")), true, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(holder.Used());
        // The holder keeps the stale index open, so the next dbLG must leave it as it is and lacks
        // the NAME order.
        ASSERT_TRUE(holder.SetOrder(QStringLiteral("NR"))) << "the holder has the index open";
        dbLG held;
        EXPECT_FALSE(held.SetOrder(QStringLiteral("NAME"))) << "held elsewhere: left as it is";
    }
    // With the holder gone, the stale index is replaced, and NAME is found again.
    dbLG groups;
    EXPECT_TRUE(groups.SetOrder(QStringLiteral("NAME")));
    EXPECT_EQ(groups.RecCount(), 2);
}

TEST_F(LayerGroupTest, AppendsNumberGroupsAndFileMembersUnderTheCurrentGroup) {
    makeGroups();
    // Numbers 1 and 2 are taken from the counter, so the next group gets 3.
    counter->NewID(QStringLiteral("LG"));
    counter->NewID(QStringLiteral("LG"));
    dbLGI members;
    dbLG* groups = members.groups();
    ASSERT_TRUE(groups->Append());
    EXPECT_EQ(groups->FieldGet("LG_NR").toInt(), 3);
    EXPECT_TRUE(groups->FieldPut("NAME", QStringLiteral("Grün  ")));
    ASSERT_TRUE(groups->SaveRecord());
    // Layergruppe gives the current group's name without trailing blanks.
    EXPECT_EQ(members.Layergruppe(), QStringLiteral("Grün"));

    ASSERT_TRUE(members.Append());
    // The new member takes LG_NR 3 from the group that is current in groups().
    EXPECT_EQ(members.FieldGet("LG_NR").toInt(), 3);
    EXPECT_TRUE(members.FieldPut("LAYER", QStringLiteral("GRUEN")));
    EXPECT_TRUE(members.SaveRecord());
    members.Close();

    // A failed append changes no record's number.
    dbLG closed;
    closed.Close();
    EXPECT_FALSE(closed.Append());
    const QList<QStringList> rows = rowsOf(QStringLiteral("LayGp.DBF"));
    EXPECT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.last(), (QStringList{"3", QStringLiteral("Grün")}));
    // The counter's next number is 4, so the failed append took no number.
    EXPECT_EQ(counter->NewID(QStringLiteral("LG")), 4);
}

} // namespace tessarin::catalogue
