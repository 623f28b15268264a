/*
 * Tests where the program folder is found and how its sibling folders are made.
 * locateProgramFolder takes the executable's folder only when its last part is VUV in any case,
 * otherwise the home given, cleaned of dots and doubled separators, otherwise tessarin/VUV below
 * the data home. siblingFolder replaces only the last part of the program folder, turns
 * backslashes into slashes and prefers a sibling already on disk in another case. Without
 * arguments, programFolder and siblingFolder take the CDBKPATH global before TESSARIN_HOME, and
 * dbAutoInc keeps its counter table in that folder.
 */
#include "fennick/program_folder.h"

#include "fennick/named_globals.h"
#include "harrowin/db_auto_inc.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tessarin::harrowin::dbAutoInc;

namespace tessarin::fennick {

using tessarin::fennick::locateProgramFolder;
using tessarin::fennick::programFolder;
using tessarin::fennick::siblingFolder;

namespace {

TEST(ProgramFolder, FollowsTheExecutableThenTessarinHomeThenTheDataHome) {
    struct Case {
        const char* what;
        QString executable;
        QString home;
        QString expected;
    };
    // The data home is passed in, so the results do not depend on the machine running the test.
    const QString data = QStringLiteral("/home/anna/.local/share");
    // Each expected folder ends in a separator, whether or not the input had one.
    const Case cases[] = {
        {"executable in VUV", "/opt/tessarin/VUV", "/srv/other", "/opt/tessarin/VUV/"},
        {"executable in vuv copied from Windows", "/opt/vuv", "", "/opt/vuv/"},
        {"executable elsewhere, home given", "/usr/bin", "/srv/plan/VUV/", "/srv/plan/VUV/"},
        {"home with dots and doubled separators", "/usr/bin", "/srv//plan/./VUV/../VUV", "/srv/plan/VUV/"},
        {"nothing given", "/usr/bin", "", "/home/anna/.local/share/tessarin/VUV/"},
        {"no executable known", "", "", "/home/anna/.local/share/tessarin/VUV/"},
        {"a folder merely ending in VUV is not it", "/opt/XVUV", "", "/home/anna/.local/share/tessarin/VUV/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(locateProgramFolder(c.executable, c.home, data), c.expected) << c.what;
    }
}

TEST(ProgramFolder, SiblingsLieBesideTheProgramFolderWhateverItIsCalled) {
    struct Case {
        QString programFolder;
        QString sibling;
        QString expected;
    };
    // The Windows layouts that replacing "VUV" in the path got wrong: a
    // lower-case program folder, and "VUV" further up the path.
    const Case cases[] = {
        {"C:\\VUV\\", "SYS", "C:/SYS/"},
        {"C:\\VUV\\", "DGM", "C:/DGM/"},
        {"C:\\vuv\\", "SYS", "C:/SYS/"},
        {"D:\\VUV\\PLAN\\VUV\\", "SYS", "D:/VUV/PLAN/SYS/"},
        {"D:\\VUV\\PLAN\\VUV\\", "USR", "D:/VUV/PLAN/USR/"},
        {"/opt/vuv/", "PRG", "/opt/PRG/"},
        {"/srv/VUV/plan/VUV", "GFK", "/srv/VUV/plan/GFK/"},
        {"/srv/Tessarin/Programm/", "HLP", "/srv/Tessarin/HLP/"},
        {"/VUV/", "MNU", "/MNU/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(siblingFolder(c.programFolder, c.sibling), c.expected) << c.programFolder.toStdString();
    }
}

TEST(ProgramFolder, AnExistingSiblingInAnotherCaseIsTheOneMeant) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Both folders are made in lower case, so asking for SYS must find the existing sys.
    QDir(temp.path()).mkpath(QStringLiteral("vuv"));
    QDir(temp.path()).mkpath(QStringLiteral("sys"));
    const QString program = temp.filePath(QStringLiteral("vuv"));
    EXPECT_EQ(siblingFolder(program, QStringLiteral("SYS")), temp.filePath(QStringLiteral("sys/")));
    // A sibling that does not exist yet gets the system's own spelling.
    EXPECT_EQ(siblingFolder(program, QStringLiteral("INI")), temp.filePath(QStringLiteral("INI/")));
}

TEST(ProgramFolder, ThePublishedProgramFolderWinsAndItsSiblingsFollowIt) {
    qputenv("TESSARIN_HOME", "/srv/home/VUV");
    EXPECT_EQ(programFolder(), QStringLiteral("/srv/home/VUV/"));
    // The CDBKPATH global takes precedence over TESSARIN_HOME, and once AxitGlobal clears it the
    // folders fall back to the environment.
    SetGlobal(QStringLiteral("CDBKPATH"), QStringLiteral("/srv/published/VUV"));
    EXPECT_EQ(programFolder(), QStringLiteral("/srv/published/VUV/"));
    EXPECT_EQ(siblingFolder(QStringLiteral("SYS")), QStringLiteral("/srv/published/SYS/"));
    AxitGlobal();
    EXPECT_EQ(siblingFolder(QStringLiteral("SYS")), QStringLiteral("/srv/home/SYS/"));
    // Unsetting the variable keeps it from reaching later tests.
    qunsetenv("TESSARIN_HOME");
}

} // namespace

namespace {

TEST(ProgramFolder, TheIdCounterTableLiesInTheProgramFolderNotTheCurrentOne) {
    QTemporaryDir program;
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    // The current folder becomes an empty temporary one, so a table written relative to it would
    // show up there and fail the emptiness check.
    QDir::setCurrent(current.path());
    SetGlobal(QStringLiteral("CDBKPATH"), program.path());
    {
        dbAutoInc counters;
        EXPECT_TRUE(counters.Used());
        // In a fresh table the first ID for LG is 1.
        EXPECT_EQ(counters.NewID(QStringLiteral("LG")), 1);
    }
    EXPECT_TRUE(QFile::exists(program.filePath(QStringLiteral("AUTOINC.DBF"))));
    EXPECT_TRUE(QDir(current.path()).isEmpty());
    AxitGlobal();
    // The previous current folder is restored, so the temporary one can be removed.
    QDir::setCurrent(previous);
}

} // namespace

} // namespace tessarin::fennick
