// The browse model over a real table: it passes the model tester, reads rows
// in batches as they are asked for, keeps the server's record and follows the
// server's changes.
#include "binding/server_table_model.h"
#include "table_fixture.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTableView>
#include <gtest/gtest.h>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;
using namespace tessarin::binding;
using namespace tessarin::binding::testing;

namespace {

// Counts every notification the server sends to it; the large-table test uses the count to show
// that reading rows sends none.
class CountingListener : public tessarin::harrowin::ServerListener {
public:
    bool serverNotify(dbGeneralDBServer&, int, const QVariant&) override {
        ++heard;
        return true;
    }
    int heard = 0;
};

// Writes ZAHLEN with `count` rows, where row i has NAME "Satz i" and NR i, so model row 150
// (0-based) reads NR "151".
QString numbered(const QString& folder, int count) {
    QVector<QVector<QVariant>> rows;
    for (int i = 1; i <= count; ++i) {
        rows.append({QStringLiteral("Satz %1").arg(i), i});
    }
    return writeTable(folder, QStringLiteral("ZAHLEN"), FieldList{{"NAME", "C", 12, 0}, {"NR", "N", 6, 0}},
                      rows);
}

TEST(ServerTableModel, PassesTheModelTesterThroughReadsAndChanges) {
    QTemporaryDir dir;
    // SetDeletedHidden is static state shared by all servers; it is on here so that Delete removes
    // a row from the model, and it is switched off again at the end for the other tests.
    dbGeneralDBServer::SetDeletedHidden(true);
    MyServer server(writePeople(dir.path(), threePeople()));
    ServerTableModel model(&server);
    // In Fatal mode the tester stops the test at the first breach of the model contract, through
    // all the reads and changes below.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Fetching until canFetchMore is false loads all three rows before they are counted.
    while (model.canFetchMore(QModelIndex())) {
        model.fetchMore(QModelIndex());
    }
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "BETRAG");
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Huber");
    // BETRAG is N 8,2, so 12.5 reads as "12.50"; DATUM reads as day.month.year.
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "12.50");
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), "24.12.2026");
    // The logical field AKTIV is column 3 and is given as a check state; Huber's record holds
    // false.
    EXPECT_EQ(model.data(model.index(1, 3), Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // The change is made through the server and not the model, and record 2 is model row 1.
    ASSERT_TRUE(server.GoTo(2));
    ASSERT_TRUE(server.FieldPut("NAME", QStringLiteral("Koch")));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "Koch");

    // Row 2 is record 3; "viel" is not a number, so setData refuses it.
    ASSERT_TRUE(model.setData(model.index(2, 1), "99.5"));
    EXPECT_EQ(server.RecNo(), 3) << "editing a row makes its record current";
    EXPECT_TRUE(server.Changed());
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "99.50");
    EXPECT_FALSE(model.setData(model.index(2, 1), "viel"));

    ASSERT_TRUE(server.Append());
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.recordAt(3), 4);
    ASSERT_TRUE(server.GoTo(2));
    ASSERT_TRUE(server.Delete());
    EXPECT_EQ(model.rowCount(), 3) << "deleted records are hidden";
    // With record 2 deleted and hidden, record 3 moves up from row 2 to row 1.
    EXPECT_EQ(model.rowOf(3), 1);
    ASSERT_TRUE(server.SetFilter(QStringLiteral("AKTIV")));
    model.reload(); // a filter is announced by whoever sets it
    while (model.canFetchMore(QModelIndex())) {
        model.fetchMore(QModelIndex());
    }
    // Only Maier and Müller are active, so two rows are left.
    EXPECT_EQ(model.rowCount(), 2);
    dbGeneralDBServer::SetDeletedHidden(false);
}

TEST(ServerTableModel, LargeTableOpensWithOneBatchAndKeepsTheRecord) {
    QTemporaryDir dir;
    MyServer server(numbered(dir.path(), 1000));
    // Record 500 is made current before the model exists, so the checks below show the model never
    // moves it.
    ASSERT_TRUE(server.GoTo(500));
    CountingListener listener;
    server.RegisterClient(&listener);

    ServerTableModel model(&server);
    // The batch size is set before the view is attached, so the first read takes 100 rows.
    model.setBatchSize(100);
    QTableView view;
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    // Processing events lets the view lay itself out and ask the model for rows.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.rowCount(), 100) << "only what the view needs is read";
    EXPECT_EQ(server.RecNo(), 500);
    EXPECT_EQ(listener.heard, 0) << "reading rows moves nobody's record";

    view.scrollToBottom();
    QCoreApplication::processEvents();
    // The explicit fetch makes sure at least a second batch is read, however many rows the scroll
    // asked for.
    model.fetchMore(QModelIndex());
    EXPECT_GE(model.rowCount(), 200);
    EXPECT_EQ(model.data(model.index(150, 1)).toString(), "151");
    EXPECT_EQ(server.RecNo(), 500);
    server.UnRegisterClient(&listener);
}

TEST(ServerTableModel, EndOfFileStaysEndOfFile) {
    QTemporaryDir dir;
    MyServer server(numbered(dir.path(), 5));
    ASSERT_TRUE(server.GoBottom());
    // Skip(1) at the last record may report failure, so reaching end of file is checked instead.
    ASSERT_TRUE(server.Skip(1) || server.Eof());
    ASSERT_TRUE(server.Eof());
    ServerTableModel model(&server);
    // One fetch still reads all five rows and leaves the server at end of file.
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 5);
    EXPECT_TRUE(server.Eof());
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

TEST(ServerTableModel, ClosedServerGivesAnEmptyModel) {
    QTemporaryDir dir;
    MyServer server(numbered(dir.path(), 3));
    ServerTableModel model(&server);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.fetchMore(QModelIndex());
    ASSERT_EQ(model.rowCount(), 3);
    // After Close the model must report zero rows, and the attached tester checks that this change
    // keeps to the model contract.
    server.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

} // namespace
