/*
 * Tests the offer to rebuild a damaged index order. SetUp makes a table NAMES with a CDX order on
 * UPPER(NAME), then changes one key byte in the DBF while the index is closed, so the order no
 * longer matches the records. Walking the order then raises a box offering a rebuild: No leaves
 * the order marked damaged, and Yes rebuilds it. A server opened with its last flag set gets a
 * second box explaining that the rebuild could not be done. Answers are queued with the fixture's
 * message recorder before the walk that needs them.
 */
#include "tables/damaged_order_offer.h"
#include "tables_fixture.h"

#include <QFile>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;

namespace tessarin::tables {

using namespace tessarin::tables;
using namespace tessarin::tables::testing;

namespace {

class DamagedOrderOfferTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        installDamagedOrderOffer();
        makeTable("NAMES.DBF", {{"NAME", "C", 10, 0}}, {{"Maier"}, {"adler"}, {"Zorn"}, {"Berger"}});
        {
            // The block closes the server before the DBF is edited, so the new order is on disk
            // and no handle on the table is left open.
            MyServer server(path("NAMES"), false, false, QStringLiteral("DBFCDX"));
            EXPECT_TRUE(server.CreateOrder(QStringLiteral("NAME"), QStringLiteral("NAMES"),
                                           QStringLiteral("UPPER(NAME)")));
        }
        // Another program changes a key without the index open.
        QFile dbf(path("NAMES.DBF"));
        ASSERT_TRUE(dbf.open(QIODevice::ReadWrite));
        // In a DBF with one field, the 32-byte header, the one 32-byte field descriptor, the
        // header's terminator byte and record 1's deletion flag come first. The write therefore
        // lands on the first letter of "Maier", giving "!aier", while the index still holds
        // "MAIER".
        dbf.seek(32 + 32 + 1 + 1);
        dbf.write("!");
    }
    void TearDown() override {
        // Empties the static damaged-order handler, so no handler outlives this fixture.
        dbGeneralDBServer::SetDamagedOrderHandler({});
        TablesTest::TearDown();
    }

    // The names in the server's order, as far as the walk gets.
    static QStringList walk(MyServer& server) {
        QStringList names;
        // The cap of 10 ends the loop even if Eof never turns true on a broken order.
        for (server.GoTop(); !server.Eof() && names.size() < 10; server.Skip()) {
            names << server.FieldGet(QStringLiteral("NAME")).toString().trimmed();
        }
        return names;
    }
};

} // namespace

TEST_F(DamagedOrderOfferTest, TheRebuildIsOfferedAndDoneWhenTheUserAgrees) {
    MyServer server(path("NAMES"), true, false, QStringLiteral("DBFCDX"));
    // This answer is taken by the first offer box, which the walk below raises.
    messages_->queueAnswer(QMessageBox::No);
    // After the No, the walk yields fewer than the four records.
    EXPECT_LT(walk(server).size(), 4);
    ASSERT_EQ(messages_->boxes().size(), 1);
    const auto& offer = messages_->boxes().first();
    EXPECT_EQ(offer.caption, QStringLiteral("Index beschädigt"));
    EXPECT_TRUE(offer.text.contains(QStringLiteral("NAMES.CDX"))) << offer.text.toStdString();
    EXPECT_TRUE(offer.text.contains(QStringLiteral("neu aufgebaut werden?"))) << offer.text.toStdString();
    EXPECT_TRUE(server.OrderDamaged());

    // The next walk raises the offer a second time, and this answer accepts it.
    messages_->queueAnswer(QMessageBox::Yes);
    walk(server);
    EXPECT_EQ(messages_->boxes().size(), 2);
    EXPECT_FALSE(server.OrderDamaged());
    // The rebuilt order uses the changed key: "!AIER" sorts before "ADLER", "BERGER" and "ZORN"
    // because '!' comes before the letters in ASCII.
    EXPECT_EQ(walk(server), (QStringList{"!aier", "adler", "Berger", "Zorn"}));
    // Once the order is rebuilt, the walk raises no further box.
    EXPECT_EQ(messages_->boxes().size(), 2);
}

TEST_F(DamagedOrderOfferTest, ARebuildThatCannotBeDoneIsExplained) {
    // This is the same open as in the first test except for the last flag. Here the accepted
    // rebuild fails, so there are two boxes and the order stays damaged.
    MyServer server(path("NAMES"), true, true, QStringLiteral("DBFCDX"));
    messages_->queueAnswer(QMessageBox::Yes);
    walk(server);
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_TRUE(messages_->boxes().last().text.contains(QStringLiteral("nicht neu aufgebaut")))
        << messages_->boxes().last().text.toStdString();
    EXPECT_TRUE(server.OrderDamaged());
}

} // namespace tessarin::tables
