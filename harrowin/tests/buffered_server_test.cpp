/*
 * Tests the buffered data server through MyServer. Field writes stay in a record buffer until
 * SaveRecord, Commit or leaving the record. They respect other servers' record and file locks, and
 * are refused when a value does not fit. The tests also cover blank fields, notifications to
 * registered clients, read-only and default opening, FieldGetTrim, and whole-record appends that
 * write everything or nothing. The makePeople table has five records with NAME (C 10) and NR (N
 * 4).
 */
#include "harrowin/whole_record.h"
#include "server_fixture.h"

using namespace tessarin::harrowin;
using namespace tessarin::harrowin::testing;

namespace {

// Adds nothing to ServerTest; it only names the test suite.
class BufferedServer : public ServerTest {};

} // namespace

TEST_F(BufferedServer, PutIsKeptUntilSavedAndRefreshDropsIt) {
    const QString file = makePeople();
    MyServer writer(file);
    MyServer reader(file);
    ASSERT_TRUE(writer.Used());
    ASSERT_TRUE(writer.GoTo(1));
    ASSERT_TRUE(reader.GoTo(1));

    EXPECT_FALSE(writer.Changed());
    ASSERT_TRUE(writer.FieldPut("NAME", QStringLiteral("Huber")));
    EXPECT_TRUE(writer.Changed());
    EXPECT_EQ(writer.FieldGet("NAME").toString(), QStringLiteral("Huber     ")); // as the field holds it
    // The reader on the same file still sees the stored value: the put has not reached the file.
    EXPECT_EQ(trimmed(reader.FieldGet("NAME")), QStringLiteral("Maier"));

    // Refresh discards the buffer and reads the record again, so Changed goes back to false.
    ASSERT_TRUE(writer.Refresh());
    EXPECT_FALSE(writer.Changed());
    EXPECT_EQ(trimmed(writer.FieldGet("NAME")), QStringLiteral("Maier"));
    ASSERT_TRUE(reader.Refresh());
    EXPECT_EQ(trimmed(reader.FieldGet("NAME")), QStringLiteral("Maier"));

    // Position 2 is NR; a position works as a name does.
    ASSERT_TRUE(writer.FieldPut(2, 33));
    ASSERT_TRUE(writer.SaveRecord());
    EXPECT_FALSE(writer.Changed());
    ASSERT_TRUE(reader.Refresh());
    EXPECT_EQ(reader.FieldGet("NR").toInt(), 33);
    EXPECT_EQ(writer.FieldGet("nr").toInt(), 33); // names in any case
}

TEST_F(BufferedServer, LeavingTheRecordWritesTheBuffer) {
    const QString file = makePeople();
    MyServer server(file);
    ASSERT_TRUE(server.GoTo(2));
    ASSERT_TRUE(server.FieldPut("NR", 20));
    // Skip saves the pending change before moving, so Changed is false afterwards and another
    // server reads 20 from the file.
    ASSERT_TRUE(server.Skip(1));
    EXPECT_FALSE(server.Changed());
    EXPECT_EQ(server.RecNo(), 3);
    ASSERT_TRUE(server.GoTo(2));
    EXPECT_EQ(server.FieldGet("NR").toInt(), 20);

    MyServer other(file);
    ASSERT_TRUE(other.GoTo(2));
    EXPECT_EQ(other.FieldGet("NR").toInt(), 20);
}

TEST_F(BufferedServer, ValueThatDoesNotFitIsRefused) {
    const QString file = makePeople();
    MyServer server(file);
    // NR holds at most four digits, so 12345 is refused by normalisation. A string of digits, an
    // unknown name and position 0 are refused as well, and none of them sets Changed.
    EXPECT_FALSE(server.FieldPut("NR", 12345)); // four digits
    EXPECT_FALSE(server.FieldPut("NR", QStringLiteral("12")));
    EXPECT_FALSE(server.FieldPut("NOSUCH", 1));
    EXPECT_FALSE(server.FieldPut(0, 1));
    EXPECT_FALSE(server.Changed());
    EXPECT_FALSE(server.lastError().isEmpty());
}

TEST_F(BufferedServer, SaveWaitsForAnotherServersRecordLock) {
    const QString file = makePeople();
    MyServer holder(file);
    MyServer writer(file);
    ASSERT_TRUE(holder.GoTo(1));
    ASSERT_TRUE(writer.GoTo(1));
    // holder's lock on record 1 makes writer's save fail.
    ASSERT_TRUE(holder.RLock(1));

    ASSERT_TRUE(writer.FieldPut("NR", 77));
    EXPECT_FALSE(writer.SaveRecord());
    EXPECT_TRUE(writer.Changed()); // nothing lost
    EXPECT_FALSE(writer.Skip(1));  // nor by leaving the record
    EXPECT_EQ(writer.RecNo(), 1);

    ASSERT_TRUE(holder.Unlock());
    // Once the lock is released, the same buffered change saves without being put again.
    EXPECT_TRUE(writer.SaveRecord());
    ASSERT_TRUE(holder.Refresh());
    EXPECT_EQ(holder.FieldGet("NR").toInt(), 77);
}

TEST_F(BufferedServer, WritesUnderOwnLockAndCommit) {
    const QString file = makePeople();
    MyServer server(file);
    MyServer other(file);
    ASSERT_TRUE(server.GoTo(3));
    ASSERT_TRUE(server.RLock());
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Zeller")));
    // Commit writes the buffer but keeps server's own lock, so other cannot lock record 3 until
    // Unlock.
    ASSERT_TRUE(server.Commit());
    EXPECT_FALSE(server.Changed());
    ASSERT_TRUE(other.GoTo(3));
    EXPECT_FALSE(other.RLock(3)); // still held
    ASSERT_TRUE(server.Unlock());
    EXPECT_TRUE(other.RLock(3));
    EXPECT_EQ(trimmed(other.FieldGet("NAME")), QStringLiteral("Zeller"));
}

TEST_F(BufferedServer, AppendEmptyRecordDeleteAndRecall) {
    const QString file = makePeople();
    MyServer server(file);
    const long before = server.RecCount();
    ASSERT_TRUE(server.Append());
    // Append adds a blank record at the end and stands on it: 5 records become 6, with RecNo 6.
    EXPECT_EQ(server.RecCount(), before + 1);
    EXPECT_EQ(server.RecNo(), before + 1);
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QString());
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Neu")));
    ASSERT_TRUE(server.SaveRecord());

    ASSERT_TRUE(server.GoTo(1));
    ASSERT_FALSE(server.FieldBlank("NR"));
    // EmptyRecord blanks the fields in the buffer only, so Changed becomes true.
    ASSERT_TRUE(server.EmptyRecord());
    EXPECT_TRUE(server.Changed());
    // In the buffer the fields read as blank fields do.
    EXPECT_TRUE(server.FieldBlank("NR"));
    EXPECT_EQ(server.FieldGet("NR").toInt(), 0);
    EXPECT_TRUE(server.FieldBlank("NAME"));
    ASSERT_TRUE(server.Delete()); // writes the blanked record, then marks it
    EXPECT_TRUE(server.Deleted());
    EXPECT_FALSE(server.Changed());
    EXPECT_EQ(server.RecNo(), 1); // the position stays on it
    EXPECT_TRUE(server.FieldBlank("NR"));

    MyServer other(file);
    ASSERT_TRUE(other.GoTo(1));
    EXPECT_TRUE(other.Deleted());
    EXPECT_EQ(trimmed(other.FieldGet("NAME")), QString());
    // A number all blanks, as in a freshly appended record, not a stored 0.
    EXPECT_TRUE(other.FieldBlank("NR"));
    EXPECT_EQ(other.FieldGet("NR").toInt(), 0);

    // RecallRecord removes the deletion mark; other sees that only after its Refresh.
    ASSERT_TRUE(server.RecallRecord());
    EXPECT_FALSE(server.Deleted());
    ASSERT_TRUE(other.Refresh());
    EXPECT_FALSE(other.Deleted());
}

TEST_F(BufferedServer, FieldGetTrimDropsTrailingBlanksOnly) {
    // FAR is C 6, so "  7" is stored as "  7   ". FieldGetTrim drops only the three trailing
    // blanks, and the number at position 2 comes back unchanged as 4.0.
    const QString file = makeTable(QStringLiteral("COLOURS.DBF"), {{"FAR", "C", 6, 0}, {"NR", "N", 3, 0}},
                                   {{QStringLiteral("  7"), 4}});
    MyServer server(file);
    EXPECT_EQ(server.FieldGet("FAR").toString(), QStringLiteral("  7   "));
    EXPECT_EQ(server.FieldGetTrim("FAR").toString(), QStringLiteral("  7"));
    EXPECT_EQ(server.FieldGetTrim(2), QVariant(4.0));
}

// A blank number reads as 0 and a blank date as no date; only FieldBlank
// tells them from stored values, also through a record buffer.
TEST_F(BufferedServer, ABlankFieldIsToldFromAStoredValue) {
    const QString file = path(QStringLiteral("WEIGHTS.DBF"));
    // Filled by an exclusive unbuffered server. Record 1 is appended and left blank. Record 2
    // holds a single blank in NAME, 0 in NR and a date in AM.
    ASSERT_TRUE(dbGeneralDBServer::CreateTable(
        file, {{"NAME", "C", 6, 0}, {"NR", "N", 4, 0}, {"AM", "D", 8, 0}}, QStringLiteral("DBFNTX")));
    {
        dbGeneralDBServer table(file, false, false);
        ASSERT_TRUE(table.Append()); // blank
        ASSERT_TRUE(table.Append());
        ASSERT_TRUE(table.FieldPut("NAME", QStringLiteral(" ")));
        ASSERT_TRUE(table.FieldPut("NR", 0));
        ASSERT_TRUE(table.FieldPut("AM", QDate(2026, 12, 15)));
        table.Close();
    }
    struct Case {
        int record;
        const char* field;
        bool blank;
    };
    // A NAME of one blank counts as blank, while a stored 0 and a stored date do not; an unknown
    // field reads as blank. Each case is checked through both server kinds.
    const Case cases[] = {{1, "NAME", true}, {1, "NR", true},  {1, "AM", true},   {2, "NAME", true},
                          {2, "NR", false},  {2, "AM", false}, {2, "KEINS", true}};
    dbGeneralDBServer plain(file);
    MyServer buffered(file);
    for (const Case& c : cases) {
        for (dbGeneralDBServer* server : {&plain, static_cast<dbGeneralDBServer*>(&buffered)}) {
            ASSERT_TRUE(server->GoTo(c.record));
            EXPECT_EQ(server->FieldBlank(c.field), c.blank) << c.record << " " << c.field;
        }
    }
    ASSERT_TRUE(buffered.GoTo(1));
    EXPECT_EQ(buffered.FieldGet("NR").toInt(), 0);
    // Putting 0 into the blank NR makes it non-blank in the buffer, though FieldGet already read
    // 0.
    ASSERT_TRUE(buffered.FieldPut("NR", 0));
    ASSERT_TRUE(buffered.FieldPut("NAME", QStringLiteral("Huber")));
    EXPECT_FALSE(buffered.FieldBlank("NR"));
    EXPECT_FALSE(buffered.FieldBlank("NAME"));
    // A null QString puts NAME back to blank in the buffer.
    ASSERT_TRUE(buffered.FieldPut("NAME", QString()));
    EXPECT_TRUE(buffered.FieldBlank("NAME"));
    ASSERT_TRUE(buffered.Refresh());
    // Refresh drops the buffer, so record 1's NR is blank again, as stored.
    EXPECT_TRUE(buffered.FieldBlank("NR"));
    buffered.GoBottom();
    buffered.Skip(1);
    // Past the last record, at Eof, fields read as blank.
    ASSERT_TRUE(buffered.Eof());
    EXPECT_TRUE(buffered.FieldBlank("NR"));

    // An emptied record is stored blank; a value put afterwards is kept.
    ASSERT_TRUE(buffered.GoTo(2));
    ASSERT_TRUE(buffered.EmptyRecord());
    EXPECT_TRUE(buffered.FieldBlank("NR"));
    EXPECT_TRUE(buffered.FieldBlank("AM"));
    ASSERT_TRUE(buffered.FieldPut("NR", 0));
    EXPECT_FALSE(buffered.FieldBlank("NR"));
    ASSERT_TRUE(buffered.SaveRecord());
    ASSERT_TRUE(plain.GoTo(2));
    // After the save, the plain server sees NAME and AM blank and NR as a stored 0.
    EXPECT_TRUE(plain.FieldBlank("NAME"));
    EXPECT_FALSE(plain.FieldBlank("NR"));
    EXPECT_TRUE(plain.FieldBlank("AM"));
}

TEST_F(BufferedServer, NotificationsReachClientsUnlessSuspended) {
    const QString file = makePeople();
    RecordingClient client;
    MyServer server(file);
    server.RegisterClient(&client);

    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("X")));
    ASSERT_EQ(client.heard.size(), 1u);
    // A field write is heard as NOTIFYFIELDCHANGE, with the field's name as its description.
    EXPECT_EQ(client.heard[0], std::make_pair(int(NOTIFYFIELDCHANGE), QStringLiteral("NAME")));

    server.SuspendNotification();
    // Suspensions nest: after one ResetNotification of two the server is still suspended. Nothing
    // sent in that time reaches the client, not even the record changes of Skip.
    server.SuspendNotification();
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Y")));
    ASSERT_TRUE(server.Skip(1));
    server.ResetNotification();
    EXPECT_TRUE(server.NotificationSuspended());
    ASSERT_TRUE(server.Skip(1));
    server.ResetNotification();
    EXPECT_EQ(client.heard.size(), 1u);

    ASSERT_TRUE(server.GoTop());
    // Out of suspension, GoTop is heard as one record change; after UnRegisterClient, a Skip is
    // not heard.
    EXPECT_EQ(client.count(NOTIFYRECORDCHANGE), 1);
    server.UnRegisterClient(&client);
    ASSERT_TRUE(server.Skip(1));
    EXPECT_EQ(client.count(NOTIFYRECORDCHANGE), 1);

    server.RegisterClient(&client);
    server.Close();
    // Close is heard once by a registered client.
    EXPECT_EQ(client.count(NOTIFYCLOSE), 1);
}

TEST_F(BufferedServer, ReadOnlyServerRefusesWrites) {
    const QString file = makePeople();
    MyServer server(file, true, true);
    ASSERT_TRUE(server.Used());
    EXPECT_TRUE(server.ReadOnly());
    EXPECT_FALSE(server.FieldPut("NR", 1));
    EXPECT_FALSE(server.Append());
    EXPECT_FALSE(server.Delete());
    // The refused Append left the record count at five.
    EXPECT_EQ(server.RecCount(), 5);
}

TEST_F(BufferedServer, DefaultsAreSharedReadWriteAndSingleOrderDriver) {
    const QString file = makePeople();
    QDir::setCurrent(dir_.path());
    MyServer server(QStringLiteral("people")); // no folder, no extension, other case
    ASSERT_TRUE(server.Used()) << server.lastError().toStdString();
    EXPECT_TRUE(server.Shared());
    EXPECT_FALSE(server.ReadOnly());
    EXPECT_EQ(server.Driver(), QStringLiteral("DBFNTX"));
    // The file is found in the current folder, although the name has no extension and differs in
    // case.
    EXPECT_EQ(server.FileSpec().absolutePath(), QFileInfo(file).absolutePath());
    EXPECT_EQ(server.FieldPos("nr"), 2);
    // FieldPos counts from 1 and answers 0 for an unknown name.
    EXPECT_EQ(server.FieldPos("NOSUCH"), 0);
    EXPECT_EQ(server.FieldName(1), QStringLiteral("NAME"));
    EXPECT_EQ(server.FCount(), 2);
    EXPECT_EQ(server.DBStruct(), (FieldList{{"NAME", "C", 10, 0}, {"NR", "N", 4, 0}}));

    MyServer fromSpec(QFileInfo(file), false);
    EXPECT_FALSE(fromSpec.Used()); // exclusive while another server holds it
}

TEST_F(BufferedServer, FileLockKeepsOtherWritersOutUntilUnlocked) {
    const QString file = makePeople();
    RecordingClient client;
    MyServer editor(file);
    MyServer other(file);
    editor.RegisterClient(&client);
    ASSERT_TRUE(editor.GoTo(2));
    // FLock holds the whole file: after Commit, another server's save and its own FLock both fail
    // until editor unlocks.
    ASSERT_TRUE(editor.FLock());
    ASSERT_TRUE(editor.Delete());
    EXPECT_EQ(client.count(NOTIFYDELETE), 1);
    ASSERT_TRUE(editor.Commit());

    ASSERT_TRUE(other.GoTo(3));
    ASSERT_TRUE(other.FieldPut("NR", 30));
    EXPECT_FALSE(other.SaveRecord());
    EXPECT_FALSE(other.FLock());

    ASSERT_TRUE(editor.Unlock());
    EXPECT_TRUE(other.SaveRecord());
    ASSERT_TRUE(other.GoTo(2));
    EXPECT_TRUE(other.Deleted());
    ASSERT_TRUE(editor.Append());
    EXPECT_EQ(client.count(NOTIFYAPPEND), 1);
    EXPECT_TRUE(other.RLock(editor.RecNo())); // the new record is not held
    editor.UnRegisterClient(&client);
}

// A record appended through Append and filled field by field: when a value
// does not fit its field, the other values are not written either, nor is a
// record appended; any the append left would be deleted, blank. Read back
// through another server.
TEST_F(BufferedServer, AWholeRecordWhoseValueDoesNotFitLeavesNoHalfMadeRecord) {
    const QString file = makePeople();
    MyServer server(file);
    const long before = server.RecCount();
    QString reason;
    // NAME fits but NR does not. appendWholeRecord checks every value before appending, so the
    // reason names NR and no record is added.
    EXPECT_FALSE(appendWholeRecord(
        server, {{QStringLiteral("NAME"), QStringLiteral("Neu")}, {QStringLiteral("NR"), 12345}}, &reason));
    EXPECT_EQ(reason, QStringLiteral("Der Wert passt nicht in das Feld NR."));

    MyServer other(file);
    EXPECT_EQ(other.RecCount(), before);
    const QStringList names{QStringLiteral("Maier"), QStringLiteral("adler"), QStringLiteral("Zorn"),
                            QStringLiteral("Berger"), QStringLiteral("Meister")};
    // The loop would also find records past the original count, which would have to be blank and
    // deleted; with the count unchanged there are none.
    for (long r = 1; r <= other.RecCount(); ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(other.GoTo(r));
        if (r <= before) {
            EXPECT_EQ(trimmed(other.FieldGet("NAME")), names.at(r - 1));
            EXPECT_FALSE(other.Deleted());
        } else {
            EXPECT_TRUE(trimmed(other.FieldGet("NAME")).isEmpty());
            EXPECT_TRUE(other.Deleted());
        }
    }
}

TEST_F(BufferedServer, AppendRecordWritesTheWholeRecordAtOnceOrNothing) {
    const QString file = makePeople();
    MyServer server(file);
    MyServer other(file);
    RecordingClient client;
    server.RegisterClient(&client);
    const long before = server.RecCount();
    // AppendRecord refuses the same value and sets lastError; an unknown field is refused too, and
    // other still counts the original records.
    EXPECT_FALSE(server.AppendRecord(
        {{QStringLiteral("NAME"), QStringLiteral("Neu")}, {QStringLiteral("NR"), 12345}}));
    EXPECT_EQ(server.lastError(), QStringLiteral("Der Wert passt nicht in das Feld NR."));
    EXPECT_FALSE(server.AppendRecord({{QStringLiteral("NOSUCH"), 1}}));
    EXPECT_EQ(other.RecCount(), before);

    ASSERT_TRUE(
        server.AppendRecord({{QStringLiteral("NAME"), QStringLiteral("Neu")}, {QStringLiteral("nr"), 6}}));
    // On success the server stands on the new record, and the client hears exactly one
    // NOTIFYAPPEND, so the refused attempts sent none.
    EXPECT_EQ(server.RecNo(), before + 1);
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Neu"));
    EXPECT_EQ(client.count(NOTIFYAPPEND), 1);
    // Another server sees it at once and can lock it: no lock stays behind.
    ASSERT_TRUE(other.GoTo(before + 1));
    EXPECT_EQ(other.FieldGet("NR").toInt(), 6);
    EXPECT_TRUE(other.RLock(before + 1));
    server.UnRegisterClient(&client);
}
