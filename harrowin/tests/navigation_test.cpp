/*
 * Navigation tests for MyServer cover natural and index order, Seek, filters, Locate, Count,
 * ReadOn, compound-index orders, damaged-order rebuilding, Pack, and seeks by number and date. The
 * walk helper collects trimmed names forwards or backwards to the end. Most tests compare its list
 * with the expected order of the five-record people table. Each test creates its own index files.
 * The damaged-order test changes table or index bytes on disk between two servers, then expects
 * the installed handler to be offered the order once and to rebuild it.
 */
#include "server_fixture.h"

#include "support/stale_index_entry.h"

#include <QFile>

using namespace tessarin::harrowin;
using namespace tessarin::harrowin::testing;

namespace {

// Empty of state; it only adds the walk helper to the shared fixture.
class Navigation : public ServerTest {
protected:
    // Names in the order the server walks them.
    static QStringList walk(MyServer& server, bool backwards = false) {
        QStringList names;
        backwards ? server.GoBottom() : server.GoTop();
        while (!(backwards ? server.Bof() : server.Eof())) {
            names << trimmed(server.FieldGet("NAME"));
            server.Skip(backwards ? -1 : 1);
            // Guards against an endless walk: if Skip never reaches the end, the list stops past
            // 100 names and the comparison fails instead of the test hanging.
            if (names.size() > 100) {
                break;
            }
        }
        return names;
    }
};

} // namespace

TEST_F(Navigation, SeekAndSkipInOrderWithDeletedRecordsHiddenAndShown) {
    const QString file = makePeople();
    MyServer server(file);
    // UPPER(NAME) makes the order ignore case, so "adler" sorts first; with the default driver the
    // index goes to PEOPLE.NTX.
    ASSERT_TRUE(server.CreateIndex(QStringLiteral("PEOPLE"), QStringLiteral("UPPER(NAME)")));
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("PEOPLE.NTX"))));
    EXPECT_EQ(walk(server), (QStringList{"adler", "Berger", "Maier", "Meister", "Zorn"}));
    EXPECT_EQ(walk(server, true), (QStringList{"Zorn", "Meister", "Maier", "Berger", "adler"}));

    EXPECT_TRUE(server.Seek(QStringLiteral("ME")));
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Meister"));
    EXPECT_TRUE(server.Seek(QStringLiteral("MA")));
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Maier"));
    // A hard seek that misses leaves the server at end of file.
    EXPECT_FALSE(server.Seek(QStringLiteral("MX")));
    EXPECT_TRUE(server.Eof());
    EXPECT_FALSE(server.Seek(QStringLiteral("MX"), true)); // soft: not found, but on the next key
    // Found repeats the last seek's result, false for the soft miss.
    EXPECT_FALSE(server.Found());
    EXPECT_FALSE(server.Eof());
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Zorn"));

    ASSERT_TRUE(server.Seek(QStringLiteral("MAIER")));
    ASSERT_TRUE(server.Delete());

    // SetDeletedHidden is a static switch for every server, so the test turns it back off. While
    // it is on, the deleted Maier is skipped by walks and seeks, a soft seek lands on Meister, and
    // Count drops to 4 while RecCount still counts 5.
    dbGeneralDBServer::SetDeletedHidden(true);
    EXPECT_EQ(walk(server), (QStringList{"adler", "Berger", "Meister", "Zorn"}));
    EXPECT_FALSE(server.Seek(QStringLiteral("MAIER")));
    EXPECT_FALSE(server.Seek(QStringLiteral("MAIER"), true));
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Meister"));
    EXPECT_EQ(server.Count(), 4);
    EXPECT_EQ(server.RecCount(), 5);

    dbGeneralDBServer::SetDeletedHidden(false);
    EXPECT_EQ(walk(server), (QStringList{"adler", "Berger", "Maier", "Meister", "Zorn"}));
    // With deleted records shown again, Maier is found and still carries its deletion mark.
    EXPECT_TRUE(server.Seek(QStringLiteral("MAIER")));
    EXPECT_TRUE(server.Deleted());
    EXPECT_EQ(server.Count(), 5);
}

TEST_F(Navigation, NaturalOrderTopBottomAndEnds) {
    const QString file = makePeople();
    MyServer server(file);
    // Natural order follows record numbers: Maier is record 1 and Berger record 4.
    EXPECT_EQ(walk(server), (QStringList{"Maier", "adler", "Zorn", "Berger", "Meister"}));
    ASSERT_TRUE(server.GoBottom());
    EXPECT_EQ(server.RecNo(), 5);
    server.Skip(1);
    EXPECT_TRUE(server.Eof());
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QString()); // blank beyond the end
    ASSERT_TRUE(server.GoTop());
    // Skipping back past the first record sets Bof while RecNo stays 1.
    server.Skip(-1);
    EXPECT_TRUE(server.Bof());
    EXPECT_EQ(server.RecNo(), 1);
    ASSERT_TRUE(server.GoTo(4));
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Berger"));
}

TEST_F(Navigation, ReadOnHandsOnRecordsInOrderAndTellsOfTheMoveOnce) {
    // Runs once shared and once exclusive. Each pass closes the server and removes the table and
    // its index, so the next pass starts fresh.
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared" : "exclusive");
        const QString file = makePeople(QStringLiteral("DBFCDX"));
        MyServer server(file, shared, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(server.CreateOrder(QStringLiteral("NAME"), QString(), QStringLiteral("UPPER(NAME)")));
        ASSERT_TRUE(server.SetFilter(QStringLiteral("NR <> 5")));
        RecordingClient client;
        server.RegisterClient(&client);
        // The callback returns false once stopAfter names are in. With stopAfter 0 the size is
        // already at least 1 when checked, so it never stops early.
        const auto readOn = [&server](long count, int stopAfter = 0) {
            QStringList names;
            EXPECT_TRUE(server.ReadOn(count, [&](const dbGeneralDBServer& record) {
                names << trimmed(record.FieldGet("NAME"));
                return names.size() != stopAfter;
            }));
            return names;
        };

        // A change still in the buffer is written before the read, which
        // sees it; the filter passes over Zorn.
        ASSERT_TRUE(server.GoTop());
        ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Ahrens")));
        // Clears what GoTop and FieldPut sent, so only ReadOn's notifications are counted.
        client.heard.clear();
        EXPECT_EQ(readOn(3), (QStringList{"Ahrens", "Berger", "Maier"}));
        EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Maier"));
        // One record-change notice for the whole read of three records, not one per record.
        EXPECT_EQ(client.count(NOTIFYRECORDCHANGE), 1);
        EXPECT_EQ(client.heard.size(), 1u);

        // To the end, or as far as the reader wants.
        EXPECT_EQ(readOn(100), (QStringList{"Maier", "Meister"}));
        EXPECT_TRUE(server.Eof());
        ASSERT_TRUE(server.GoTop());
        // Stopping after two leaves the server on Berger, the record whose callback returned
        // false.
        EXPECT_EQ(readOn(100, 2), (QStringList{"Ahrens", "Berger"}));
        EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Berger"));
        // A count of 0 reads nothing, still returns true and does not move the server.
        EXPECT_TRUE(readOn(0).isEmpty());
        EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Berger"));
        server.UnRegisterClient(&client);
        server.Close();
        QFile::remove(path(QStringLiteral("PEOPLE.DBF")));
        QFile::remove(path(QStringLiteral("PEOPLE.CDX")));
    }
}

TEST_F(Navigation, CountAndLocateKeepTheirPromises) {
    const QString file = makePeople();
    MyServer server(file);
    ASSERT_TRUE(server.GoTo(3));
    // NR > 2 holds for three of the five records, counted without leaving record 3.
    EXPECT_EQ(server.Count(QStringLiteral("NR > 2")), 3);
    EXPECT_EQ(server.RecNo(), 3); // Count keeps the record

    // The record with NR 2 is Berger, record 4.
    EXPECT_TRUE(server.Locate([](dbGeneralDBServer& s) { return s.FieldGet("NR").toInt() == 2; }));
    EXPECT_EQ(server.RecNo(), 4);
    // "Mei" matches "Meister", record 5, as a prefix.
    EXPECT_TRUE(server.Locate(QStringLiteral("NAME = \"Mei\""))); // non-exact text equality
    EXPECT_EQ(server.RecNo(), 5);
    // A Locate that finds nothing leaves the server at end of file.
    EXPECT_FALSE(server.Locate([](dbGeneralDBServer&) { return false; }));
    EXPECT_TRUE(server.Eof());
}

TEST_F(Navigation, FiltersByConditionAndByText) {
    const QString file = makePeople();
    MyServer server(file);
    // The text is only a label kept with the condition; Filter() returns both so they can be
    // reinstalled together.
    ASSERT_TRUE(server.SetFilter([](dbGeneralDBServer& s) { return s.FieldGet("NR").toInt() % 2 == 1; },
                                 QStringLiteral("odd")));
    // Odd NR values 1, 3 and 5 belong to the first three records.
    EXPECT_EQ(walk(server), (QStringList{"Maier", "adler", "Zorn"}));
    const ServerFilter remembered = server.Filter();
    EXPECT_EQ(remembered.text, QStringLiteral("odd"));

    ASSERT_TRUE(server.ClearFilter());
    EXPECT_EQ(walk(server).size(), 5);
    ASSERT_TRUE(server.SetFilter(QStringLiteral("NR=2")));
    EXPECT_EQ(walk(server), (QStringList{"Berger"}));
    // An expression naming an unknown field is refused.
    EXPECT_FALSE(server.SetFilter(QStringLiteral("NOSUCH = 1")));

    // Reinstalling the saved filter restores both its condition and its text.
    ASSERT_TRUE(server.SetFilter(remembered));
    EXPECT_EQ(walk(server), (QStringList{"Maier", "adler", "Zorn"}));
    EXPECT_EQ(server.FilterText(), QStringLiteral("odd"));
}

TEST_F(Navigation, OrdersOfACompoundIndex) {
    const QString file = makePeople(QStringLiteral("DBFCDX"));
    {
        // Opened exclusive to create both orders as tags of the one compound file PEOPLE.CDX.
        MyServer server(file, false, false, QStringLiteral("DBFCDX"));
        ASSERT_TRUE(server.CreateOrder(QStringLiteral("NR"), QStringLiteral("PEOPLE"),
                                       QStringLiteral("STR(NR,4,0)")));
        ASSERT_TRUE(server.CreateOrder(QStringLiteral("NAME"), QStringLiteral("PEOPLE"),
                                       QStringLiteral("UPPER(NAME)")));
        // ClearIndex detaches every order. SetIndex reattaches the file, and SetOrder finds the
        // tag even with its name in another case.
        ASSERT_TRUE(server.ClearIndex());
        EXPECT_EQ(server.OrderName(), QString());
        ASSERT_TRUE(server.SetIndex(QStringLiteral("PEOPLE.CDX")));
        ASSERT_TRUE(server.SetOrder(QStringLiteral("name")));
        EXPECT_EQ(walk(server).first(), QStringLiteral("adler"));
    }
    // Opening with the compound driver attaches the table's own index; its
    // first order controls.
    MyServer server(file, true, false, QStringLiteral("DBFCDX"));
    EXPECT_EQ(server.OrderName(), QStringLiteral("NR"));
    EXPECT_EQ(walk(server), (QStringList{"adler", "Berger", "Maier", "Meister", "Zorn"}));
    // The NR key is STR(NR,4,0), so the seek value is padded to four characters.
    EXPECT_TRUE(server.Seek(QStringLiteral("   4")));
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Meister"));
    EXPECT_FALSE(server.SetOrder(QStringLiteral("NOSUCH")));
    EXPECT_EQ(server.OrderName(), QStringLiteral("NR")); // kept
    ASSERT_TRUE(server.SetOrder(QStringLiteral("NaMe")));
    EXPECT_EQ(server.OrderName(), QStringLiteral("NAME"));
    // Order 0 returns to natural order, where Maier is first.
    ASSERT_TRUE(server.SetOrder(0));
    EXPECT_EQ(walk(server).first(), QStringLiteral("Maier"));
}

// Three ways an order goes wrong: a key changed behind the index's back
// (another program without the index open), the entry of a record's old key
// left beside the right one (a writer killed between the two key updates),
// and the order marked for its rebuild as a pack or a rebuild leaves it when
// it is ended before the rebuild is done (the header keeps the key but names
// no tree). The walk stops, the rebuild is offered, and the rebuilt order
// holds every record once.
namespace {

// What a pack or a rebuild ended before its build leaves in an index file:
// the NTX header with a zero signature and root, or the CDX tag's header
// with no root; the key and its flags stay.
void markForRebuild(const QString& indexFile) {
    // Writes straight into the index file with QFile, with no server involved.
    QFile file(indexFile);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray zero(4, '\0');
    // For NTX, the first two bytes and the four bytes from offset 4 become zero, and nothing more
    // is changed.
    if (indexFile.endsWith(QStringLiteral(".NTX"))) {
        file.write(zero.left(2));
        file.seek(4);
        file.write(zero);
        return;
    }
    // The tag directory's one leaf lies after the file's header: its entry
    // for the only tag gives the tag header's offset as its record number.
    const QByteArray bytes = file.readAll();
    // Takes the 512 bytes from offset 1024. It builds a little-endian 32-bit mask from bytes 14 to
    // 17 and reads an entry from byte 24 on, as wide as byte 23 says. The masked entry is the
    // offset where four zero bytes are written.
    const QByteArray leaf = bytes.mid(1024, 512);
    const auto recnoMask = quint32(uchar(leaf[14])) | quint32(uchar(leaf[15])) << 8 |
                           quint32(uchar(leaf[16])) << 16 | quint32(uchar(leaf[17])) << 24;
    const int width = uchar(leaf[23]);
    quint64 entry = 0;
    for (int b = 0; b < width; ++b)
        entry |= quint64(uchar(leaf[24 + b])) << (8 * b);
    ASSERT_TRUE(file.seek(qint64(entry & recnoMask)));
    file.write(zero);
}

} // namespace

TEST_F(Navigation, ADamagedOrderIsOfferedForRebuilding) {
    int offers = 0;
    // The handler is static and serves every server. It counts offers, checks that damage is
    // reported, and rebuilds. It is cleared at the end so later tests run without it.
    dbGeneralDBServer::SetDamagedOrderHandler([&](dbGeneralDBServer& damaged) {
        ++offers;
        EXPECT_TRUE(damaged.OrderDamaged());
        EXPECT_TRUE(damaged.RebuildOrders()) << damaged.lastError().toStdString();
    });
    for (const QString& driver : {QStringLiteral("DBFNTX"), QStringLiteral("DBFCDX")}) {
        // Six runs in all: each of three kinds of damage under each driver, each on a freshly made
        // table.
        for (const char* damage : {"changed behind", "stale entry beside", "marked for its rebuild"}) {
            SCOPED_TRACE(driver.toStdString() + " " + damage);
            const bool staleEntryBeside = std::string(damage) == "stale entry beside";
            const bool marked = std::string(damage) == "marked for its rebuild";
            offers = 0;
            const QString file = makePeople(driver);
            const QString indexFile = path(driver == QStringLiteral("DBFNTX") ? QStringLiteral("PEOPLE.NTX")
                                                                              : QStringLiteral("PEOPLE.CDX"));
            {
                // Opened exclusive to create the order. It is closed at the block's end before the
                // damage is applied to the files.
                MyServer server(file, false, false, driver);
                ASSERT_TRUE(server.CreateOrder(QStringLiteral("PEOPLE"), QStringLiteral("PEOPLE"),
                                               QStringLiteral("UPPER(NAME)")));
                // The first record's name is changed and committed with the index open, so the
                // index is up to date before the old MAIER entry is planted beside it.
                if (staleEntryBeside) {
                    ASSERT_TRUE(server.GoTo(1));
                    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("!aier")));
                    ASSERT_TRUE(server.Commit());
                }
            }
            if (staleEntryBeside) {
                const auto planted = tessarin::testing::plantIndexEntry(indexFile.toStdString(), "MAIER", 1);
                ASSERT_TRUE(planted) << planted.message();
            } else if (marked) {
                markForRebuild(indexFile);
            } else {
                // A raw write to the table leaves the index still keyed on MAIER for record 1.
                QFile dbf(file);
                ASSERT_TRUE(dbf.open(QIODevice::ReadWrite));
                dbf.seek(32 + 2 * 32 + 1 + 1); // the first letter of the first record's NAME
                dbf.write("!");
            }
            MyServer server(file, true, false, driver);
            // The NTX index is attached by name here; the CDX file is attached on open.
            if (driver == QStringLiteral("DBFNTX")) {
                ASSERT_TRUE(server.SetIndex(QStringLiteral("PEOPLE")));
            }
            // The first walk meets the damage and causes the single offer; its list is not
            // checked.
            walk(server);
            EXPECT_EQ(offers, 1);
            EXPECT_FALSE(server.OrderDamaged());
            // After the rebuild each record appears once. When the table itself changed, "!aier"
            // sorts before "adler" because "!" comes before "A". When only the index was marked,
            // the original order returns.
            const QStringList rebuilt = marked ? QStringList{"adler", "Berger", "Maier", "Meister", "Zorn"}
                                               : QStringList{"!aier", "adler", "Berger", "Meister", "Zorn"};
            EXPECT_EQ(walk(server), rebuilt);
            server.Close();
            QFile::remove(file);
            QFile::remove(indexFile);
        }
    }
    dbGeneralDBServer::SetDamagedOrderHandler({});
}

TEST_F(Navigation, PackRemovesDeletedRecordsOnExclusiveTables) {
    const QString file = makePeople();
    {
        MyServer shared(file);
        ASSERT_TRUE(shared.GoTo(2));
        ASSERT_TRUE(shared.Delete());
        EXPECT_FALSE(shared.Pack()); // exclusive use only
        EXPECT_EQ(shared.RecCount(), 5);
    }
    // Opened exclusive, so Pack removes the deleted record 2, "adler", leaving four records in
    // natural order.
    MyServer server(file, false);
    ASSERT_TRUE(server.Pack());
    EXPECT_EQ(server.RecCount(), 4);
    EXPECT_EQ(walk(server), (QStringList{"Maier", "Zorn", "Berger", "Meister"}));
}

TEST_F(Navigation, SeekWithNumberAndDateKeys) {
    // Records are stored out of key order (NR 7, 3, 5), so a seek can only succeed through the
    // order.
    const QString file = makeTable(QStringLiteral("DAYS.DBF"), {{"NR", "N", 4, 0}, {"DAY", "D", 8, 0}},
                                   {{7, QDate(2003, 5, 1)}, {3, QDate(2001, 1, 9)}, {5, QDate(2002, 12, 31)}},
                                   QStringLiteral("DBFCDX"));
    MyServer server(file, false, false, QStringLiteral("DBFCDX"));
    ASSERT_TRUE(server.CreateOrder(QStringLiteral("NR"), QString(), QStringLiteral("NR")));
    ASSERT_TRUE(server.CreateOrder(QStringLiteral("DAY"), QString(), QStringLiteral("DAY")));
    ASSERT_TRUE(server.SetOrder(QStringLiteral("NR")));
    // Seek accepts an int, a double or a QDate against the active order's key; no record has NR 4.
    EXPECT_TRUE(server.Seek(5));
    EXPECT_EQ(server.FieldGet("DAY").toDate(), QDate(2002, 12, 31));
    EXPECT_FALSE(server.Seek(4.0));
    ASSERT_TRUE(server.SetOrder(QStringLiteral("DAY")));
    EXPECT_TRUE(server.Seek(QDate(2001, 1, 9)));
    EXPECT_EQ(server.FieldGet("NR").toInt(), 3);
    // A hard date seek that misses leaves the server at end of file.
    EXPECT_FALSE(server.Seek(QDate(2001, 1, 10)));
    EXPECT_TRUE(server.Eof());
}
