/*
 * Tests that read line-type names from definition files in support folders, and the cache that
 * keeps those lists. Each test writes .lin files below a temporary folder and then calls
 * readLineTypes or LineTypeCache::lineTypes with a list of folders and a units flag. The expected
 * list always starts with "continuous", followed by the names found in the files in folder order.
 */
#include "editor/line_type_list.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::editor {

namespace {

class LineTypeListTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // A definition file in a folder below the temporary one; lines end CR LF.
    QString write(const QString& folder, const QString& name, const QByteArray& lines) {
        QDir(dir.path()).mkpath(folder);
        QFile file(QDir(dir.filePath(folder)).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(lines).replace("\n", "\r\n"));
        // Returns the folder rather than the file, because the reader takes a list of folders to
        // search.
        return dir.filePath(folder);
    }
    void setChangeTime(const QString& name, const QDateTime& time) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Lets a test give a rewritten file its old change time, so the cache sees no change.
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    }
    QTemporaryDir dir;
};

TEST_F(LineTypeListTest, TheStandardFileFollowsTheDrawingUnits) {
    const QString support = write("support", "acad.lin", "*ZOLL,inch dashes\nA,.5,-.25\n");
    write("support", "ACADISO.LIN", "*METRISCH,mm dashes\nA,12.7,-6.35\n");
    write("support", "Kardune.lin", "*BAUGRENZE,Baugrenze ---\n");
    // With true, ACADISO.LIN is read and acad.lin skipped; with false, the reverse; any other .lin
    // file is read in both cases.
    EXPECT_EQ(readLineTypes({support}, true), (QStringList{"continuous", "METRISCH", "BAUGRENZE"}));
    EXPECT_EQ(readLineTypes({support}, false), (QStringList{"continuous", "ZOLL", "BAUGRENZE"}));
}

TEST_F(LineTypeListTest, DefinitionLinesAndFilesInPathOrder) {
    const QString first = write("eins", "plan.lin",
                                ";; Kommentar, mit Komma\n"
                                "*Strich Punkt ,__ . __\n"
                                "A,1,-1,0,-1\n"
                                "*OHNEKOMMA\n"
                                "\n"
                                "*Continuous,durchgezogen\n"
                                "*GRENZE,Grenze\n");
    const QString second = write("zwei", "mehr.lin", "*GRENZE,noch einmal\n");
    // The missing folder adds nothing and the second folder's file comes first. A name is the text
    // after '*' up to the comma, untrimmed ("Strich Punkt "). "*OHNEKOMMA", with no comma, gives
    // nothing, while "Continuous" and the repeated GRENZE are kept.
    EXPECT_EQ(readLineTypes({second, dir.filePath("fehlt"), first}, false),
              (QStringList{"continuous", "GRENZE", "Strich Punkt ", "Continuous", "GRENZE"}));
}

TEST_F(LineTypeListTest, WithoutFoldersOnlyContinuous) {
    EXPECT_EQ(readLineTypes({}, true), QStringList{"continuous"});
    // An empty folder entry and a missing folder both leave only "continuous".
    EXPECT_EQ(readLineTypes({QString(), dir.filePath("fehlt")}, false), QStringList{"continuous"});
}

// A list is kept while its files stay as they were; a file changed, added
// or removed is read at the next opening.
TEST_F(LineTypeListTest, AKeptListFollowsItsFiles) {
    // The cache is static and outlives each test, so it is cleared here and again at the end.
    LineTypeCache::clear();
    const QString support = write("support", "plan.lin", "*ERSTE,x\n");
    const QDateTime written = QFileInfo(dir.filePath("support/plan.lin")).lastModified();
    EXPECT_EQ(LineTypeCache::lineTypes({support}, true), (QStringList{"continuous", "ERSTE"}));
    // The same size and change time: the kept list answers, not the file.
    write("support", "plan.lin", "*ERST2,x\n");
    setChangeTime("support/plan.lin", written);
    EXPECT_EQ(LineTypeCache::lineTypes({support}, true), (QStringList{"continuous", "ERSTE"}));
    // Other units are another list.
    EXPECT_EQ(LineTypeCache::lineTypes({support}, false), (QStringList{"continuous", "ERST2"}));

    // Five seconds later than before is a change, so the file is read again.
    setChangeTime("support/plan.lin", written.addSecs(5));
    EXPECT_EQ(LineTypeCache::lineTypes({support}, true), (QStringList{"continuous", "ERST2"}));
    write("support", "zweite.lin", "*ZWEITE,x\n");
    EXPECT_EQ(LineTypeCache::lineTypes({support}, true), (QStringList{"continuous", "ERST2", "ZWEITE"}));
    ASSERT_TRUE(QFile::remove(dir.filePath("support/plan.lin")));
    EXPECT_EQ(LineTypeCache::lineTypes({support}, true), (QStringList{"continuous", "ZWEITE"}));
    LineTypeCache::clear();
}

} // namespace

} // namespace tessarin::editor
