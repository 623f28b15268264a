/*
 * Tests MyServer's dictionary members, RECCOUNT, memo, date and logical fields, and turbo mode.
 * The dictionary members forward to whatever MyServerDictionary is installed through the static
 * SetDictionary. With none installed, they give fixed fallback answers and log a warning.
 * RecordingDictionary logs each forwarded call so the test can compare what arrived. The turbo
 * tests compare full walks of the table before, during and after turbo mode, with a second server
 * changing the same file in between.
 */
#include "server_fixture.h"
#include "support/captured_messages.h"

using namespace tessarin::harrowin;
using namespace tessarin::harrowin::testing;

namespace {

// Empty subclass giving these tests their own suite name on the shared fixture.
class MyServerTest : public ServerTest {};

// Records what the dictionary members forward, as the dictionary library's
// implementation would receive it.
class RecordingDictionary : public MyServerDictionary {
public:
    // Logs table, driver, name and whether the server is open, writing "-" for a null driver or
    // name so a null argument shows. It sets updated only when a pointer is given.
    bool CHKSTRUCFROMDIC(MyServer& server, const QString& table, const QString& driver, const QString& name,
                         bool* updated) override {
        calls << QStringLiteral("CHKSTRUCFROMDIC %1|%2|%3|%4")
                     .arg(table, driver.isNull() ? QStringLiteral("-") : driver,
                          name.isNull() ? QStringLiteral("-") : name, server.Used() ? "open" : "closed");
        if (updated) {
            *updated = true;
        }
        return true;
    }
    bool CREATEFROMDIC(MyServer&, const QString& table, const QString&, const QString&) override {
        calls << QStringLiteral("CREATEFROMDIC %1").arg(table);
        return true;
    }
    bool CHKINDEXFROMDIC(MyServer&, const QString& name) override {
        calls << QStringLiteral("CHKINDEXFROMDIC %1").arg(name);
        // Returns false, so the test sees the implementation's own answer passed through
        // unchanged.
        return false;
    }
    // Returns the dictionary list, so a one-field input yields one field, where the fallback
    // yields none.
    FieldList GETNEWFIELDS(const FieldList& dictionary, const FieldList&) override { return dictionary; }
    // Scaling by ten separates the forwarded answer (5 records give 50) from the fallback's plain
    // 5.
    long RECCOUNT(MyServer& server) override { return server.RecCount() * 10; }

    // Filled in call order by the three logging members only; GETNEWFIELDS and RECCOUNT add no
    // entry.
    QStringList calls;
};

} // namespace

TEST_F(MyServerTest, DictionaryMembersReachTheInstalledImplementation) {
    MyServer server(makePeople());
    // No dictionary is installed yet, so these are the fallback answers.
    EXPECT_FALSE(server.CHKSTRUCFROMDIC(QStringLiteral("DODIRID")));
    EXPECT_TRUE(server.GETNEWFIELDS({{"A", "C", 1, 0}}, {}).isEmpty());
    EXPECT_EQ(server.RECCOUNT(), 5);

    RecordingDictionary dictionary;
    // The dictionary serves every MyServer, not just one. Resetting it to nullptr below keeps it
    // out of later tests and must happen before dictionary goes out of scope.
    MyServer::SetDictionary(&dictionary);
    bool updated = false;
    MyServer closed;
    EXPECT_TRUE(
        closed.CHKSTRUCFROMDIC(QStringLiteral("DODIRID"), QString(), QStringLiteral("VKRX"), &updated));
    EXPECT_TRUE(updated);
    EXPECT_TRUE(server.CREATEFROMDIC(QStringLiteral("X_New")));
    EXPECT_FALSE(server.CHKINDEXFROMDIC(QStringLiteral("VKRX")));
    EXPECT_EQ(server.GETNEWFIELDS({{"A", "C", 1, 0}}, {}).size(), 1);
    EXPECT_EQ(server.RECCOUNT(), 50);
    MyServer::SetDictionary(nullptr);

    // Only the three logging members appear, in the order they were called.
    EXPECT_EQ(dictionary.calls, (QStringList{"CHKSTRUCFROMDIC DODIRID|-|VKRX|closed", "CREATEFROMDIC X_New",
                                             "CHKINDEXFROMDIC VKRX"}));
}

TEST_F(MyServerTest, MembersWithoutADictionaryWarnUnderTheirCategory) {
    MyServer server(makePeople());
    // Four messages are expected, one per call below; the first names CHKSTRUCFROMDIC and the last
    // GETNEWFIELDS.
    tessarin::testing::CapturedMessages log("tessarin.harrowin.dictionary");
    EXPECT_FALSE(server.CHKSTRUCFROMDIC(QStringLiteral("DODIRID")));
    EXPECT_FALSE(server.CREATEFROMDIC(QStringLiteral("X_New")));
    EXPECT_FALSE(server.CHKINDEXFROMDIC(QStringLiteral("VKRX")));
    EXPECT_TRUE(server.GETNEWFIELDS({{"A", "C", 1, 0}}, {}).isEmpty());
    ASSERT_EQ(log.messages().size(), 4);
    EXPECT_TRUE(log.messages().first().contains(QStringLiteral("CHKSTRUCFROMDIC")));
    EXPECT_TRUE(log.messages().last().contains(QStringLiteral("GETNEWFIELDS")));
}

TEST_F(MyServerTest, ReccountKeepsTheCurrentRecordAndTellsNobody) {
    RecordingClient client;
    MyServer server(makePeople());
    ASSERT_TRUE(server.GoTo(4));
    server.RegisterClient(&client);
    // RECCOUNT must count without leaving record 4 and without sending the registered client any
    // notification.
    EXPECT_EQ(server.RECCOUNT(), 5);
    EXPECT_EQ(server.RecNo(), 4);
    EXPECT_TRUE(client.heard.empty());
    server.UnRegisterClient(&client);
}

TEST_F(MyServerTest, MemoDateAndLogicalFieldsThroughTheBuffer) {
    // The same round trip runs once per driver, each on its own file named from the driver's last
    // three letters.
    for (const QString& driver : {QStringLiteral("DBFNTX"), QStringLiteral("DBFCDX")}) {
        SCOPED_TRACE(driver.toStdString());
        const QString file =
            makeTable(QStringLiteral("NOTES_%1.DBF").arg(driver.right(3)),
                      {{"DAY", "D", 8, 0}, {"OK", "L", 1, 0}, {"INFO", "M", 10, 0}},
                      {{QDate(2001, 2, 3), true, QStringLiteral("erste Zeile\nzweite Zeile")}}, driver);
        // Opened shared, so the second server below can open the same file.
        MyServer server(file, true, false, driver);
        ASSERT_TRUE(server.Used()) << server.lastError().toStdString();
        EXPECT_EQ(server.FieldGet("DAY").toDate(), QDate(2001, 2, 3));
        EXPECT_EQ(server.FieldGet("OK"), QVariant(true));
        EXPECT_EQ(server.FieldGet("INFO").toString(), QStringLiteral("erste Zeile\nzweite Zeile"));

        // A longer non-ASCII memo, an empty date and a false logical replace the stored values.
        // After SaveRecord, a second server reads them back from disk.
        ASSERT_TRUE(server.FieldPut("INFO", QStringLiteral("Größere Änderung")));
        ASSERT_TRUE(server.FieldPut("DAY", QDate()));
        ASSERT_TRUE(server.FieldPut("OK", false));
        ASSERT_TRUE(server.SaveRecord());
        MyServer other(file, true, false, driver);
        EXPECT_EQ(other.FieldGetTrim("INFO").toString(), QStringLiteral("Größere Änderung"));
        // An invalid QDate written to a date field reads back as a null date.
        EXPECT_TRUE(other.FieldGet("DAY").toDate().isNull());
        EXPECT_EQ(other.FieldGet("OK"), QVariant(false));
    }
}

TEST_F(MyServerTest, TurboModeReadsTheSameAndShowsOthersChangesOnceItEnds) {
    const QString file = makePeople();
    MyServer server(file);
    // Collects every trimmed NAME from top to end so the walks can be compared as plain lists.
    auto names = [&] {
        QStringList list;
        for (bool ok = server.GoTop(); ok && !server.Eof(); ok = server.Skip(1)) {
            list << trimmed(server.FieldGet("NAME"));
        }
        return list;
    };
    const QStringList normal = names();
    // Turbo mode must give the same walk as normal reading.
    server.TurboEin();
    EXPECT_EQ(names(), normal);

    // Another server changes a record the fast reader has read in a block.
    MyServer other(file);
    ASSERT_TRUE(other.GoTop());
    ASSERT_TRUE(other.FieldPut("NAME", QStringLiteral("Neu")));
    ASSERT_TRUE(other.SaveRecord());
    // The fast reader answers from the blocks it has read.
    EXPECT_EQ(names(), normal);
    // Ending turbo lets the next walk see the other server's change to the first record.
    server.TurboAus();
    QStringList expected = normal;
    expected[0] = QStringLiteral("Neu");
    EXPECT_EQ(names(), expected);
}

TEST_F(MyServerTest, TurboModeChangesNoResult) {
    MyServer server(makePeople());
    // TurboEin and TurboAus nest: after two starts, one end leaves turbo on, and a second end
    // turns it off. A further end here leaves it off.
    server.TurboEin();
    server.TurboEin();
    EXPECT_TRUE(server.Turbo());
    ASSERT_TRUE(server.Append());
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Turbo")));
    ASSERT_TRUE(server.SaveRecord());
    server.TurboAus();
    EXPECT_TRUE(server.Turbo());
    server.TurboAus();
    server.TurboAus();
    EXPECT_FALSE(server.Turbo());
    // A fresh server finds the appended record at the bottom, so records written in turbo mode
    // reach the file.
    MyServer other(path(QStringLiteral("PEOPLE.DBF")));
    ASSERT_TRUE(other.GoBottom());
    EXPECT_EQ(trimmed(other.FieldGet("NAME")), QStringLiteral("Turbo"));
}
