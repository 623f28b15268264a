// A save writes only into the record that was read: another program that
// deleted the record meanwhile, or deleted it and handed it out again for
// another entry, makes the save fail with the edits kept and nothing
// written; changes of other programs to a record that is still there do not.
#include "server_fixture.h"
#include "support/other_workstation.h"

using namespace tessarin::harrowin;
using namespace tessarin::harrowin::testing;
using tessarin::testing::deleteElsewhere;
using tessarin::testing::recycleElsewhere;
using tessarin::testing::writeElsewhere;

namespace {

class RecordAsRead : public ServerTest {
protected:
    // The record as a program that opens the table now finds it.
    struct Found {
        QString name;
        int nr = 0;
        bool deleted = false;
    };
    Found found(long recno) {
        const bool hidden = dbGeneralDBServer::DeletedHidden();
        dbGeneralDBServer::SetDeletedHidden(false);
        MyServer reader(file_, true, false, driver_);
        Found result;
        if (reader.GoTo(recno)) {
            result = {trimmed(reader.FieldGet("NAME")), reader.FieldGet("NR").toInt(), reader.Deleted()};
        }
        reader.Close();
        dbGeneralDBServer::SetDeletedHidden(hidden);
        return result;
    }
    std::string table() const { return file_.toStdString(); }

    QString file_;
    QString driver_ = QStringLiteral("DBFNTX");
};

} // namespace

TEST_F(RecordAsRead, ARecordAnotherProgramDeletedIsNotWrittenAndTheEditsStay) {
    file_ = makePeople();
    MyServer server(file_);
    ASSERT_TRUE(server.GoTo(2));
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Huber")));
    ASSERT_EQ(deleteElsewhere(table(), 2), 0);

    EXPECT_FALSE(server.SaveRecord());
    EXPECT_EQ(server.lastError(),
              QStringLiteral(
                  "Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz gelöscht (PEOPLE.DBF)."));
    EXPECT_TRUE(server.Changed());
    EXPECT_EQ(trimmed(server.FieldGet("NAME")), QStringLiteral("Huber"));
    EXPECT_FALSE(server.Commit());
    EXPECT_FALSE(server.Skip(1)); // leaving would write it
    EXPECT_EQ(server.RecNo(), 2);

    // Dropping the edits does not make the record another one.
    ASSERT_TRUE(server.Refresh());
    ASSERT_TRUE(server.FieldPut("NR", 9));
    EXPECT_FALSE(server.SaveRecord());

    const Found record = found(2);
    EXPECT_EQ(record.name, QStringLiteral("adler"));
    EXPECT_EQ(record.nr, 1);
    EXPECT_TRUE(record.deleted);
    server.Close();
}

TEST_F(RecordAsRead, ARecordHandedOutAgainForAnotherEntryIsNotWritten) {
    driver_ = QStringLiteral("DBFCDX");
    file_ = makePeople(driver_);
    MyServer server(file_, true, false, driver_);
    server.SetIdentifyingFields({QStringLiteral("NAME")});
    ASSERT_TRUE(server.GoTo(3));
    ASSERT_TRUE(server.FieldPut("NR", 7));
    ASSERT_EQ(recycleElsewhere(table(), 3, {{"NAME", "Neu"}, {"NR", "8"}}, "DBFCDX"), 0);

    EXPECT_FALSE(server.SaveRecord());
    EXPECT_EQ(server.lastError(),
              QStringLiteral("Der Datensatz wurde inzwischen an einem anderen Arbeitsplatz "
                             "gelöscht und neu vergeben (PEOPLE.DBF, jetzt NAME Neu)."));
    EXPECT_EQ(server.FieldGet("NR").toInt(), 7);
    const Found record = found(3);
    EXPECT_EQ(record.name, QStringLiteral("Neu"));
    EXPECT_EQ(record.nr, 8);
    EXPECT_FALSE(record.deleted);

    // Once the window reads the record as it now is, its edits go there.
    ASSERT_TRUE(server.Refresh());
    ASSERT_TRUE(server.GoTo(1) && server.GoTo(3));
    ASSERT_TRUE(server.FieldPut("NR", 6));
    EXPECT_TRUE(server.SaveRecord()) << server.lastError().toStdString();
    EXPECT_EQ(found(3).nr, 6);
    server.Close();
}

TEST_F(RecordAsRead, ChangesOfAnotherProgramToARecordStillThereKeepTheLastSave) {
    file_ = makePeople();
    MyServer server(file_);
    ASSERT_TRUE(server.GoTo(4));
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Hier")));
    // Another field: both are kept. The same field: the last save keeps it.
    ASSERT_EQ(writeElsewhere(table(), 4, {{"NR", "9"}}), 0);
    EXPECT_TRUE(server.SaveRecord()) << server.lastError().toStdString();
    EXPECT_EQ(found(4).name, QStringLiteral("Hier"));
    EXPECT_EQ(found(4).nr, 9);

    ASSERT_EQ(writeElsewhere(table(), 4, {{"NAME", "Dort"}}), 0);
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Zuletzt")));
    EXPECT_TRUE(server.SaveRecord()) << server.lastError().toStdString();
    EXPECT_EQ(found(4).name, QStringLiteral("Zuletzt"));
    server.Close();
}

TEST_F(RecordAsRead, TheRecordIsLookedAtInTheFileAlsoUnderALockTakenBefore) {
    file_ = makePeople();
    MyServer server(file_);
    ASSERT_TRUE(server.GoTo(5));
    ASSERT_EQ(deleteElsewhere(table(), 5), 0);
    ASSERT_TRUE(server.FLock());
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Gesperrt")));
    EXPECT_FALSE(server.SaveRecord());
    EXPECT_TRUE(server.lastError().contains(QStringLiteral("gelöscht")));
    server.Refresh();
    EXPECT_TRUE(server.Unlock());
    EXPECT_EQ(found(5).name, QStringLiteral("Meister"));
    server.Close();
}

TEST_F(RecordAsRead, AWindowThatMovedAwayComparesWithWhatItReadBefore) {
    file_ = makePeople();
    MyServer server(file_);
    ASSERT_TRUE(server.GoTo(1));
    const RecordReading shown = server.RecordRead();
    EXPECT_EQ(shown.recno, 1);
    EXPECT_FALSE(shown.deleted);
    ASSERT_TRUE(server.GoTop() && server.Skip(3)); // a look at the others' names
    ASSERT_EQ(deleteElsewhere(table(), 1), 0);
    ASSERT_TRUE(server.GoTo(1));
    server.KeepRecordRead(shown);
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Umbenannt")));
    EXPECT_FALSE(server.SaveRecord());
    EXPECT_EQ(found(1).name, QStringLiteral("Maier"));
    server.Close();
}

TEST_F(RecordAsRead, ARecordReadDeletedOrDeletedByTheServerItselfIsWritten) {
    file_ = makePeople();
    dbGeneralDBServer::SetDeletedHidden(false);
    ASSERT_EQ(deleteElsewhere(table(), 2), 0);
    MyServer server(file_);
    ASSERT_TRUE(server.GoTo(2));
    ASSERT_TRUE(server.FieldPut("NR", 8));
    EXPECT_TRUE(server.SaveRecord()) << server.lastError().toStdString();
    EXPECT_EQ(found(2).nr, 8);

    // As the catalogue deletes: blanked, then marked.
    ASSERT_TRUE(server.GoTo(3));
    ASSERT_TRUE(server.EmptyRecord());
    ASSERT_TRUE(server.Delete()) << server.lastError().toStdString();
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Danach")));
    EXPECT_TRUE(server.SaveRecord()) << server.lastError().toStdString();
    EXPECT_TRUE(found(3).deleted);
    EXPECT_EQ(found(3).name, QStringLiteral("Danach"));
    server.Close();
}
