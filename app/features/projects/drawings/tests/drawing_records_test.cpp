// The change lists in a real "ZEICHN.DBF": keys as the index makes them,
// one overview record and one record per date of last change, nothing added
// twice by a repeat, a long name, a second page or a page that waits for
// another's lock.
#include "feature_folder_test.h"
#include "projects/drawings/db_zeichn.h"
#include "projects/drawings/drawing_records.h"
#include "support/table_letters.h"

#include <QDateTime>
#include <QFile>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::drawings::testing {
namespace {

using features::testing::PublishedFolderTest;

class DrawingRecordsTest : public PublishedFolderTest {
protected:
    void SetUp() override {
        PublishedFolderTest::SetUp();
        QDir().mkpath(folder());
    }
    QString folder() const { return path(QStringLiteral("CAD")) + u'/'; }
    // A drawing file last changed at that local time.
    void drawing(const QString& name, const QDateTime& changed) const {
        QFile file(folder() + name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    // The records as "P_NR|Z_NAME|D_BEARB|T_BEARB", in index order.
    static QStringList records(dbZeichn& table) {
        QStringList rows;
        table.ClearFilter();
        for (bool more = table.GoTop(); more && !table.Eof(); more = table.Skip()) {
            rows << QStringLiteral("%1|%2|%3|%4")
                        .arg(table.FieldGet("P_NR").toLongLong())
                        .arg(table.FieldGetTrim("Z_NAME").toString())
                        .arg(table.FieldGet("D_BEARB").toDate().toString(QStringLiteral("dd.MM.yyyy")))
                        .arg(table.FieldGetTrim("T_BEARB").toString());
        }
        return rows;
    }
    const QDateTime may3{QDate(2026, 5, 3), QTime(10, 15, 30)};
    const QDateTime may5{QDate(2026, 5, 5), QTime(8, 0, 0)};
};

TEST(DrawingRecordKeys, AreMadeAsTheIndexMakesThem) {
    const QString blanks92(92, u' ');
    const struct {
        long number;
        const char* name;
        QDate date;
        QString key;
    } cases[] = {
        {7, "Plan.dwg", QDate(2026, 5, 3), QStringLiteral("       7PLAN.DWG") + blanks92 + "20260503"},
        {7, "Plan.dwg", QDate(), QStringLiteral("       7PLAN.DWG") + blanks92 + QString(8, u' ')},
        {12345678, "grün.dwg", QDate(1999, 12, 31),
         QStringLiteral("12345678GRÜN.DWG") + blanks92 + "19991231"},
        {7, "Straße µ.dwg", QDate(2026, 5, 3),
         QStringLiteral("       7STRAßE µ.DWG") + blanks92.left(88) + "20260503"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawingRecordKey(c.number, QString::fromUtf8(c.name), c.date), c.key) << c.name;
    }
    // A name longer than Z_NAME is cut the same way it is stored.
    const QString longName = QString(120, u'a') + QStringLiteral(".dwg");
    EXPECT_EQ(drawingRecordKey(1, longName, QDate()).size(), 8 + kDrawingNameWidth + 8);
    EXPECT_EQ(storedDrawingName(longName), QString(100, u'a'));
}

TEST_F(DrawingRecordsTest, AnOverviewOnceAndARecordForEachNewDate) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    dbZeichn table;
    ASSERT_TRUE(table.Used());
    ASSERT_TRUE(refreshDrawingRecords(table, 7, folder()));
    const QStringList first{QStringLiteral("7|Plan.dwg||10:15:30"),
                            QStringLiteral("7|Plan.dwg|03.05.2026|10:15:30")};
    EXPECT_EQ(records(table), first);

    // Again on the same day, and saved again later that day: nothing new.
    ASSERT_TRUE(refreshDrawingRecords(table, 7, folder()));
    drawing(QStringLiteral("Plan.dwg"), may3.addSecs(3600));
    ASSERT_TRUE(refreshDrawingRecords(table, 7, folder()));
    EXPECT_EQ(records(table), first);

    // Saved on 5 May: one change record more, after the 3 May one.
    drawing(QStringLiteral("Plan.dwg"), may5);
    ASSERT_TRUE(refreshDrawingRecords(table, 7, folder()));
    EXPECT_EQ(records(table), first + QStringList{QStringLiteral("7|Plan.dwg|05.05.2026|08:00:00")});

    // The same file name in another project has records of its own; other
    // file types are no drawings.
    drawing(QStringLiteral("Plan.dxf"), may5);
    ASSERT_TRUE(refreshDrawingRecords(table, 8, folder()));
    EXPECT_EQ(records(table).filter(QStringLiteral("8|")).size(), 2);
    EXPECT_EQ(records(table).size(), 5);
}

TEST_F(DrawingRecordsTest, ALongNameFindsItsRecordsAgain) {
    const QString name = QString(110, u'L') + QStringLiteral(".dwg");
    drawing(name, may3);
    dbZeichn table;
    ASSERT_TRUE(refreshDrawingRecords(table, 3, folder()));
    ASSERT_TRUE(refreshDrawingRecords(table, 3, folder()));
    const QStringList rows = records(table);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.first(), QStringLiteral("3|") + QString(100, u'L') + QStringLiteral("||10:15:30"));
}

// Two pages have two servers on the table: what one added, the other finds.
// While one holds the table, the other adds nothing and says so; afterwards
// it catches up without doubling anything.
TEST_F(DrawingRecordsTest, TwoPagesNeverAddTheSameRecordTwice) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    drawing(QStringLiteral("Karte.dwg"), may5);
    dbZeichn first;
    dbZeichn second;
    ASSERT_TRUE(refreshDrawingRecords(first, 1, folder()));
    ASSERT_TRUE(refreshDrawingRecords(second, 1, folder()));
    EXPECT_EQ(records(second).size(), 4);

    drawing(QStringLiteral("Plan.dwg"), may5);
    ASSERT_TRUE(first.FLock());
    EXPECT_FALSE(refreshDrawingRecords(second, 1, folder()));
    EXPECT_EQ(records(second).size(), 4);
    first.Unlock();
    ASSERT_TRUE(refreshDrawingRecords(second, 1, folder()));
    ASSERT_TRUE(refreshDrawingRecords(first, 1, folder()));
    EXPECT_EQ(records(first).size(), 5);
}

// The page's filter is back in force afterwards.
TEST_F(DrawingRecordsTest, TheTablesFilterIsPutBack) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    dbZeichn table;
    table.SetFilter([](dbGeneralDBServer&) { return false; }, QStringLiteral(".F."));
    ASSERT_TRUE(refreshDrawingRecords(table, 1, folder()));
    EXPECT_EQ(table.FilterText(), QStringLiteral(".F."));
    EXPECT_TRUE(table.Eof());
    EXPECT_EQ(table.RecCount(), 2);
}

// A drawing whose file name holds a character the table cannot store gets no
// records, rather than records under a name of question marks that another
// drawing may share; the other drawings get theirs, Windows-1252 letters as
// they are.
TEST_F(DrawingRecordsTest, AFileNameTheTableCannotStoreGetsNoRecords) {
    drawing(QStringLiteral("Plan.dwg"), may3);
    for (const auto& c : tessarin::testing::kUnstorableTexts) {
        drawing(QString::fromUtf8(c.text) + QStringLiteral(".dwg"), may3);
    }
    for (const auto& c : tessarin::testing::kStorableTexts) {
        drawing(QString::fromUtf8(c.text) + QStringLiteral(".dwg"), may3);
    }
    dbZeichn table;
    ASSERT_TRUE(refreshDrawingRecords(table, 4, folder()));
    QStringList names;
    for (const QString& row : records(table)) {
        names << row.section(u'|', 1, 1);
    }
    names.removeDuplicates();
    QStringList expected{QStringLiteral("Plan.dwg")};
    for (const auto& c : tessarin::testing::kStorableTexts) {
        expected << QString::fromUtf8(c.text) + QStringLiteral(".dwg");
    }
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    EXPECT_EQ(table.RecCount(), 2 * expected.size());
}

} // namespace
} // namespace tessarin::drawings::testing
