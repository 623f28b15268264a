/*
 * Tests MyDir, which lists the entries matching a mask with their name, size, local date and time,
 * and attributes. Files are made with a chosen size and modification time, and each test fixes the
 * time zone; TearDown puts the system's zone back. The cases cover converting each file's time
 * with the offset in force at that moment, case-blind wildcards including the folder part, sorting
 * by name, the . and .. entries, folder sizes, sizes past 32 bits and masks without a folder.
 */
#include "utility/my_dir.h"

#include "win/current_folder.h"
#include "win/local_time.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::utility {

using tessarin::win::LocalTimeZone;

namespace {

void makeFile(const QString& path, qint64 size, const QDateTime& written) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(file.resize(size)); // sparse: large sizes cost no disk
    // The time is set last, because resizing the file would otherwise move it.
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
}

QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

QStringList names(const QList<MyDirEntry>& entries) {
    QStringList out;
    for (const MyDirEntry& e : entries)
        out << e.name;
    return out;
}

class Dir : public ::testing::Test {
protected:
    void TearDown() override { LocalTimeZone::useSystem(); }
    QTemporaryDir dir;
};

TEST_F(Dir, ListsSizeAndLocalDateAndTime) {
    LocalTimeZone::setFixed(QTimeZone("Europe/Berlin"));
    // 23:30 UTC at Berlin's winter offset of +1 is 00:30 local time, so the date rolls over to the
    // next day.
    makeFile(dir.filePath("plan.dwg"), 1000, utc(2000, 12, 31, 23, 30));
    const QList<MyDirEntry> entries = MyDir(dir.filePath("*.dwg"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].name, "plan.dwg");
    EXPECT_EQ(entries[0].size, 1000);
    EXPECT_EQ(entries[0].date, QDate(2001, 1, 1));
    EXPECT_EQ(entries[0].time, "00:30:00");
    EXPECT_EQ(entries[0].attributes, "");
}

// Every case runs under the offset in force at the file's own moment, not under the offset of the
// moment the test runs.
TEST_F(Dir, EachFileKeepsTheOffsetOfItsOwnMoment) {
    struct Case {
        const char* zone;
        QDateTime written;
        QDate date;
        const char* time;
    };
    // Kolkata at +5:30 turns 20:45:10 into 02:15:10 on the next day. At the spring change in
    // Berlin, 00:59:59 UTC still gets +1 and one second later gets +2, so 02:xx never appears. At
    // the autumn change, 00:30 and 01:30 UTC both show 02:30, the repeated hour.
    const Case cases[] = {
        {"Asia/Kolkata", utc(2026, 1, 5, 20, 45, 10), QDate(2026, 1, 6), "02:15:10"},
        {"Australia/Adelaide", utc(2026, 1, 5, 13, 0), QDate(2026, 1, 5), "23:30:00"}, // summer, +10:30
        {"Europe/Berlin", utc(2026, 1, 15, 10, 0), QDate(2026, 1, 15), "11:00:00"},
        {"Europe/Berlin", utc(2026, 3, 29, 0, 59, 59), QDate(2026, 3, 29), "01:59:59"},
        {"Europe/Berlin", utc(2026, 3, 29, 1, 0, 0), QDate(2026, 3, 29), "03:00:00"},
        {"Europe/Berlin", utc(2026, 10, 25, 0, 30), QDate(2026, 10, 25), "02:30:00"},
        {"Europe/Berlin", utc(2026, 10, 25, 1, 30), QDate(2026, 10, 25), "02:30:00"},
    };
    for (const Case& c : cases) {
        LocalTimeZone::setFixed(QTimeZone(c.zone));
        makeFile(dir.filePath("a.dwg"), 1, c.written);
        const QList<MyDirEntry> entries = MyDir(dir.filePath("a.dwg"));
        ASSERT_EQ(entries.size(), 1);
        EXPECT_EQ(entries[0].date, c.date) << c.zone << " " << c.written.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(entries[0].time, c.time) << c.zone << " " << c.written.toString(Qt::ISODate).toStdString();
    }
}

// No match, a missing folder, a file used as a folder and a mask with no name after the separator
// all give an empty list.
TEST_F(Dir, GivesNothingForNoMatchOrAMissingFolder) {
    makeFile(dir.filePath("a.dwg"), 1, utc(2026, 1, 1, 0, 0));
    EXPECT_TRUE(MyDir(dir.filePath("*.dbf")).isEmpty());
    EXPECT_TRUE(MyDir(dir.filePath("fehlt/*.*")).isEmpty());
    EXPECT_TRUE(MyDir(dir.filePath("a.dwg/*")).isEmpty());
    EXPECT_TRUE(MyDir(dir.path() + "/").isEmpty());
}

TEST_F(Dir, MatchesWildcardsWithoutRegardToCaseAndSortsByName) {
    for (const char* name : {"Zeichnung.DWG", "plan.dwg", "PLAN2.dwg", "liesmich", "b.dwg.bak", ".versteckt"})
        makeFile(dir.filePath(name), 1, utc(2026, 1, 1, 0, 0));
    ASSERT_TRUE(QDir(dir.path()).mkdir("Unterordner"));
    struct Case {
        const char* mask;
        QStringList expected;
    };
    // Sorting ignores case. "*." matches names without a dot in them plus . and ..; "*.*" matches
    // every name, hidden ones included. A mask without wildcards matches a name regardless of
    // case.
    const Case cases[] = {
        {"*.dwg", {"plan.dwg", "PLAN2.dwg", "Zeichnung.DWG"}},
        {"PLAN?.DWG", {"PLAN2.dwg"}},
        {"p*", {"plan.dwg", "PLAN2.dwg"}},
        {"LIESMICH.*", {"liesmich"}},
        {"*.", {".", "..", "liesmich", "Unterordner"}},
        {"*.*",
         {".", "..", ".versteckt", "b.dwg.bak", "liesmich", "plan.dwg", "PLAN2.dwg", "Unterordner",
          "Zeichnung.DWG"}},
        {"unterordner", {"Unterordner"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(MyDir(dir.filePath(c.mask))), c.expected) << c.mask;
    // The folder of the mask is found without regard to case, too.
    EXPECT_EQ(names(MyDir(dir.filePath("UNTERORDNER/*.*"))), QStringList({".", ".."}));
}

// Listing a folder by its own name gives one entry, with size 0.
TEST_F(Dir, FoldersHaveSizeZero) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("Ordner"));
    const QList<MyDirEntry> entries = MyDir(dir.filePath("Ordner"));
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].size, 0);
}

TEST_F(Dir, SizesBeyondThirtyTwoBitsAreExact) {
    // 3000000000 lies past the signed 32-bit range and 5000000000 past the unsigned one. The files
    // are sparse, so they cost no disk space.
    makeFile(dir.filePath("drei.dwg"), 3000000000LL, utc(2026, 1, 1, 0, 0));
    makeFile(dir.filePath("fuenf.dwg"), 5000000000LL, utc(2026, 1, 1, 0, 0));
    const QList<MyDirEntry> entries = MyDir(dir.filePath("*.dwg"));
    ASSERT_EQ(entries.size(), 2);
    // Entries sort by name, so drei comes before fuenf.
    EXPECT_EQ(entries[0].size, 3000000000LL);
    EXPECT_EQ(entries[1].size, 5000000000LL);
}

TEST_F(Dir, AMaskWithoutFolderSearchesTheCurrentFolder) {
    makeFile(dir.filePath("hier.dbf"), 5, utc(2026, 1, 1, 0, 0));
    const QString before = tessarin::win::currentFolder();
    // The current folder is process-wide, so it is restored before the result is checked.
    ASSERT_TRUE(tessarin::win::setCurrentFolder(dir.path()));
    const QStringList found = names(MyDir("*.DBF"));
    tessarin::win::setCurrentFolder(before);
    EXPECT_EQ(found, QStringList({"hier.dbf"}));
}

} // namespace

} // namespace tessarin::utility
