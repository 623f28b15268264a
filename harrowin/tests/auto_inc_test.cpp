/*
 * Tests dbAutoInc, which hands out rising numbers per name from a counter table. Names are matched
 * without regard to case, and counts survive reopening, also through an NTX index on
 * UPPER(SEARCHKEY). A counter that failed to open answers 0. Child processes running
 * harrowin_newid_child at the same time never receive the same number. The multi-process tests
 * read each child's numbers from its standard output, one per line.
 */
#include "harrowin/db_auto_inc.h"

#include "server_fixture.h"
#include "support/test_process.h"

#include <QFile>
#include <QProcess>

#include <memory>
#include <set>
#include <vector>

using namespace tessarin::harrowin;
using namespace tessarin::harrowin::testing;

namespace {

// Adds nothing to ServerTest; it only names the test suite.
class AutoInc : public ServerTest {};

} // namespace

TEST_F(AutoInc, CountersCountEachOnTheirOwn) {
    dbAutoInc counter(path(QStringLiteral("AUTOINC.DBF")));
    ASSERT_TRUE(counter.Used()) << counter.lastError().toStdString();
    // The table made for a new counter has exactly the class's own structure.
    EXPECT_EQ(counter.DBStruct(), dbAutoInc::Structure());
    EXPECT_EQ(counter.NewID(QStringLiteral("ObjProf")), 1);
    EXPECT_EQ(counter.NewID(QStringLiteral("ObjProf")), 2);
    EXPECT_EQ(counter.NewID(QStringLiteral("LG")), 1);
    EXPECT_EQ(counter.NewID(QStringLiteral("OBJPROF")), 3); // names without regard to case
    EXPECT_EQ(counter.NewID(QStringLiteral("BIL_NR")), 1);
    EXPECT_EQ(counter.NewID(QStringLiteral("lg")), 2);
    // An empty name gets 0 and adds no record, so three names leave three records.
    EXPECT_EQ(counter.NewID(QString()), 0);
    EXPECT_EQ(counter.RecCount(), 3);
}

TEST_F(AutoInc, NumbersSurviveAndUseTheIndex) {
    const QString file = path(QStringLiteral("AUTOINC.DBF"));
    {
        dbAutoInc counter(file);
        ASSERT_TRUE(counter.CreateIndex(QStringLiteral("AUTOINC"), QStringLiteral("UPPER(SEARCHKEY)")));
        EXPECT_EQ(counter.NewID(QStringLiteral("LGX")), 1);
        EXPECT_EQ(counter.NewID(QStringLiteral("LG")), 1); // not taken for "LGX" by the seek's prefix
        EXPECT_EQ(counter.NewID(QStringLiteral("LG")), 2);
    }
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("AUTOINC.NTX"))));
    dbAutoInc counter(file);
    // The index is cleared and set again by name, so the following NewID calls go through the
    // index file made above.
    ASSERT_TRUE(counter.ClearIndex());
    ASSERT_TRUE(counter.SetIndex(QStringLiteral("AUTOINC")));
    EXPECT_EQ(counter.NewID(QStringLiteral("lg")), 3);
    // LGX keeps its own count (now 2) beside LG (3) after reopening.
    EXPECT_EQ(counter.NewID(QStringLiteral("LGX")), 2);

    dbAutoInc other(file); // a second server on the same table
    // Both servers draw from one count in the file: other gets 4, then counter gets 5.
    EXPECT_EQ(other.NewID(QStringLiteral("LG")), 4);
    EXPECT_EQ(counter.NewID(QStringLiteral("LG")), 5);
}

TEST_F(AutoInc, ClosedCounterAnswersNothing) {
    // The folder does not exist, so the table cannot open and NewID answers 0.
    dbAutoInc counter(path(QStringLiteral("nofolder/AUTOINC.DBF")));
    EXPECT_FALSE(counter.Used());
    EXPECT_EQ(counter.NewID(QStringLiteral("LG")), 0);
}

TEST_F(AutoInc, TwoProcessesNeverGetTheSameNumber) {
    {
        dbAutoInc counter(path(QStringLiteral("AUTOINC.DBF")));
        ASSERT_TRUE(counter.CreateIndex(QStringLiteral("AUTOINC"), QStringLiteral("UPPER(SEARCHKEY)")));
    }
    const QString child = tessarin::testing::binPath(QStringLiteral("harrowin_newid_child"));
    // Two children each draw 1000 numbers for BIL_NR at the same time; together they must give
    // exactly 1 to 2000, each once.
    constexpr int perProcess = 1000;
    QProcess first;
    QProcess second;
    for (QProcess* process : {&first, &second}) {
        process->start(child, {dir_.path(), QStringLiteral("BIL_NR"), QString::number(perProcess)});
    }
    std::set<long> numbers;
    for (QProcess* process : {&first, &second}) {
        // -1 waits without a time limit.
        ASSERT_TRUE(process->waitForFinished(-1));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        const QList<QByteArray> lines = process->readAllStandardOutput().split('\n');
        long previous = 0;
        for (const QByteArray& line : lines) {
            if (line.isEmpty()) {
                continue;
            }
            const long number = line.toLong();
            EXPECT_GT(number, previous); // each process sees its numbers rise
            previous = number;
            EXPECT_TRUE(numbers.insert(number).second) << "given twice: " << number;
        }
    }
    EXPECT_EQ(numbers.size(), 2u * perProcess);
    // All numbers are above 0, 2000 of them are distinct, and the highest is 2000, so together
    // they are exactly 1 to 2000 with none skipped.
    EXPECT_EQ(*numbers.rbegin(), 2 * perProcess);
    dbAutoInc counter(path(QStringLiteral("AUTOINC.DBF")));
    // The next draw continues after both children's numbers, with the name in another case.
    EXPECT_EQ(counter.NewID(QStringLiteral("bil_nr")), 2 * perProcess + 1);
}

// Eight programs starting at once in an empty folder: one creates the counter
// table, the others count in it, never in a table that was replaced.
TEST_F(AutoInc, ProgramsStartingTogetherInAnEmptyFolderShareOneCounter) {
    const QString child = tessarin::testing::binPath(QStringLiteral("harrowin_newid_child"));
    constexpr int processes = 8;
    constexpr int perProcess = 30;
    // Three rounds, each in its own new folder, so each round starts without a counter table.
    for (int round = 0; round < 3; ++round) {
        const QString folder = dir_.path() + QStringLiteral("/round") + QString::number(round);
        ASSERT_TRUE(QDir().mkpath(folder));
        std::vector<std::unique_ptr<QProcess>> children;
        for (int i = 0; i < processes; ++i) {
            children.push_back(std::make_unique<QProcess>());
            children.back()->start(child, {folder, QStringLiteral("BIL_NR"), QString::number(perProcess)});
        }
        std::set<long> numbers;
        for (auto& process : children) {
            ASSERT_TRUE(process->waitForFinished(-1));
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
            for (const QByteArray& line : process->readAllStandardOutput().split('\n')) {
                if (!line.isEmpty()) {
                    EXPECT_TRUE(numbers.insert(line.toLong()).second) << "given twice: " << line.toLong();
                }
            }
        }
        // Only distinctness is checked here, not that the numbers run without gaps.
        EXPECT_EQ(numbers.size(), std::size_t(processes * perProcess)) << "round " << round;
    }
}
