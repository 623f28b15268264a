/*
 * Tests startProgram, which takes a program path, an argument list and a working folder and
 * answers whether the program started. The recorder script from writeArgumentRecorder is expected
 * to write its working folder, then each argument on its own line, to out.txt in the temporary
 * folder. waitForLines reads those lines back, so each test sees exactly what the started program
 * received.
 */
#include "support/test_files.h"
#include "win/current_folder.h"
#include "win/process_start.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace tessarin::win;
using tessarin::testing::waitForLines;
using tessarin::testing::writeArgumentRecorder;

namespace {

// Each call has one cause to fail: a missing file, a plain file, a folder, an empty path, a
// missing working folder, or a bare name.
TEST(StartProgram, FailsForWhatCannotBeStarted) {
    QTemporaryDir dir;
    const QString recorder = writeArgumentRecorder(dir, "rec.sh");
    QFile plain(dir.filePath("plain.txt"));
    plain.open(QIODevice::WriteOnly);
    plain.close();
    EXPECT_FALSE(startProgram(dir.filePath("fehlt.exe"), {}, {}));
    EXPECT_FALSE(startProgram(dir.filePath("plain.txt"), {}, {}));
    EXPECT_FALSE(startProgram(dir.path(), {}, {}));
    EXPECT_FALSE(startProgram("", {}, {}));
    EXPECT_FALSE(startProgram(recorder, {}, dir.filePath("fehlt")));
    // A bare name is not looked up on PATH.
    EXPECT_FALSE(startProgram("sh", {"-c", "true"}, {}));
    // The recorder writes out.txt whenever it runs, so a missing out.txt shows it never ran with
    // the missing working folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.txt")));
}

TEST(StartProgram, PassesArgumentsAsTheyAreWithoutAShell) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Start"));
    const QString recorder = writeArgumentRecorder(dir, "Rec.sh");
    // These arguments hold blanks, separators, command substitution, quotes and a wildcard. A
    // shell would change each of them, so they must arrive byte for byte, and no file named hacked
    // may appear.
    const QStringList arguments = {"a b", "; touch hacked", "$(touch hacked)", "'q'", "*"};
    // The program's name is found without regard to case.
    ASSERT_TRUE(startProgram(dir.filePath("REC.SH"), arguments, dir.filePath("start")));
    const QStringList lines = waitForLines(dir.filePath("out.txt"));
    ASSERT_EQ(lines.size(), 1 + arguments.size());
    EXPECT_EQ(lines[0], QDir(dir.filePath("Start")).canonicalPath());
    EXPECT_EQ(lines.mid(1), arguments);
    EXPECT_FALSE(QFile::exists(dir.filePath("hacked")));
    EXPECT_FALSE(QFile::exists(dir.filePath("Start/hacked")));
}

TEST(StartProgram, RunsInTheCurrentFolderWhenNoneIsGiven) {
    QTemporaryDir dir;
    writeArgumentRecorder(dir, "rec.sh");
    const QString before = currentFolder();
    ASSERT_TRUE(setCurrentFolder(dir.path()));
    // The current folder is restored before the ASSERT below, so a failed start cannot leave the
    // process in the temporary folder.
    const bool started = startProgram("rec.sh", {}, {}); // relative to the current folder
    setCurrentFolder(before);
    ASSERT_TRUE(started);
    // With no arguments, the only line is the working folder.
    EXPECT_EQ(waitForLines(dir.filePath("out.txt")), QStringList({QDir(dir.path()).canonicalPath()}));
}

} // namespace
